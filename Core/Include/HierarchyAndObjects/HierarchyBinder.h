#pragma once

// A node that plugs a whole second hierarchy into a tree, so that location
// events, hit tests, keys and per-frame work reach it: the project shows its
// current hierarchy through one.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class IHierarchy;

class CHierarchyBinder : public CHierarchyObject
{
    OX_RTTI_CLASS(CHierarchyBinder, CHierarchyObject)
public:
    CHierarchyBinder();
    ~CHierarchyBinder() override;

    // Replaces the bound hierarchy; empty unbinds.
    void BindHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) { m_BoundHierarchy = hierarchy; }
    const std::shared_ptr<IHierarchy>& GetBoundHierarchy() const { return m_BoundHierarchy; }
    // While paused the bound hierarchy advances by 0.
    void SetPaused(bool paused) { m_IsPaused = paused; }
    bool IsPaused() const { return m_IsPaused; }
    // Unbinds the hierarchy when it is the bound one; any other is ignored.
    void ReleaseBoundHierarchy(const std::shared_ptr<IHierarchy>& hierarchy);

    void EnterLocation() override;
    void LeaveLocation() override;
    void Deinitialize(uint32_t reason) override;
    CHierarchyObject* FindObjectRaw(const vec2& point, bool searchHidden, bool& found) override;
    void Update(float deltaTime) override;
    void PreRender() override;
    // Keys reach every object of the bound hierarchy, in tree order; true when
    // any of them took the key.
    bool KeyboardKeyDown(int key) override;
    bool KeyboardKeyUp(int key) override;
    bool KeyboardChar(int character) override;

private:
    // The bound hierarchy's root when it has one (none is made here).
    std::shared_ptr<CHierarchyObject> BoundRoot() const;
    bool ForwardKey(bool (CHierarchyObject::*handler)(int), int code);

    std::shared_ptr<IHierarchy> m_BoundHierarchy;
    bool m_IsPaused = false;
};
} // namespace ox
