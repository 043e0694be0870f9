#pragma once

// The base of every object a back end creates for the front end. Each is
// owned by shared pointers (with the common deleter of its kind) and keeps a
// weak pointer to itself, set by the creating back end as soon as the owning
// pointer exists.

#include <memory>

namespace ox
{
enum eRendererResType : int
{
    RRT_INDEX_BUFFER = 1,
    RRT_VERTEX_BUFFER = 2,
    RRT_TEXTURE = 3,
    RRT_RENDER_WINDOW = 4,
    RRT_RENDER_TEXTURE = 5,
    RRT_VERTEX_DEF = 6,
    RRT_VERTEX_SHADER = 8,
    RRT_PIXEL_SHADER = 9,
    RRT_SHADER = 10,
};

class IRendererRes
{
public:
    virtual ~IRendererRes() = default;
    virtual std::shared_ptr<IRendererRes> GetSelf() { return m_Self.lock(); }
    // Releases the back-end data; the object stays usable and can be reloaded.
    virtual void Free() = 0;
    // True when the object survives a device loss without Free.
    virtual bool IsManaged() = 0;
    virtual int GetType() = 0;

    void SetSelf(const std::shared_ptr<IRendererRes>& self) { m_Self = self; }

private:
    std::weak_ptr<IRendererRes> m_Self;
};
} // namespace ox
