#pragma once

// Base of the dashboard's graphics objects (images, fonts). An object is
// always held by a shared pointer, whose deleter the graphics context gives,
// and can hand out further shared pointers to itself.

#include <cstdint>
#include <memory>

namespace oxx
{
class GfxContext;

class GfxObject : public std::enable_shared_from_this<GfxObject>
{
public:
    enum EKind : int32_t
    {
        KIND_IMAGE = 0,
    };

    virtual ~GfxObject() = default;
    GfxObject(const GfxObject&) = delete;
    GfxObject& operator=(const GfxObject&) = delete;

    int32_t GetKind() const { return m_kind; }
    GfxContext* GetContext() const { return m_context; }

protected:
    GfxObject(int32_t kind, GfxContext* context) : m_kind(kind), m_context(context) {}

private:
    int32_t m_kind;
    GfxContext* m_context; // not owned; outlives the object
};
} // namespace oxx
