// The node that plugs a second hierarchy into a tree: location events, hit
// tests, keys and per-frame work reach the bound hierarchy through it.

#include "HierarchyAndObjects/HierarchyBinder.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/IHierarchy.h"
#include "ObjectSelf.h"

#include <vector>

namespace ox
{
OX_RTTI_IMPLEMENT(CHierarchyBinder, "CHierarchyBinder", 0)

bool CHierarchyBinder::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

CHierarchyBinder::CHierarchyBinder() = default;

CHierarchyBinder::~CHierarchyBinder() = default;

void CHierarchyBinder::EnterLocation()
{
    if (m_BoundHierarchy)
    {
        m_BoundHierarchy->EnterLocation();
    }
}

void CHierarchyBinder::LeaveLocation()
{
    if (m_BoundHierarchy)
    {
        m_BoundHierarchy->LeaveLocation();
    }
}

void CHierarchyBinder::Deinitialize(uint32_t reason)
{
    Super::Deinitialize(reason);
    m_BoundHierarchy.reset();
}

CHierarchyObject* CHierarchyBinder::FindObjectRaw(const vec2& point, bool searchHidden, bool& found)
{
    // The binder's own children are not searched: the bound tree is what
    // shows through it.
    if (!m_BoundHierarchy)
    {
        return nullptr;
    }
    // The bound hierarchy owns the object, so the raw pointer stays valid.
    std::shared_ptr<CHierarchyObject> hit = m_BoundHierarchy->HitTest(point, searchHidden);
    if (!hit)
    {
        return nullptr;
    }
    found = true;
    return hit.get();
}

void CHierarchyBinder::Update(float deltaTime)
{
    Super::Update(deltaTime);
    if (m_BoundHierarchy)
    {
        m_BoundHierarchy->Update(m_IsPaused ? 0.0f : deltaTime);
    }
}

void CHierarchyBinder::PreRender()
{
    Super::PreRender();
    if (std::shared_ptr<CHierarchyObject> root = BoundRoot())
    {
        root->PreRender();
    }
}

void CHierarchyBinder::ReleaseBoundHierarchy(const std::shared_ptr<IHierarchy>& hierarchy)
{
    if (m_BoundHierarchy == hierarchy)
    {
        m_BoundHierarchy.reset();
    }
}

std::shared_ptr<CHierarchyObject> CHierarchyBinder::BoundRoot() const
{
    if (!m_BoundHierarchy)
    {
        return nullptr;
    }
    // Asking a hierarchy for its root would give an empty one a default root.
    if (auto* hierarchy = dynamic_cast<CHierarchy*>(m_BoundHierarchy.get()))
    {
        return SelfOf(hierarchy->GetRootRaw());
    }
    return m_BoundHierarchy->GetRoot();
}

bool CHierarchyBinder::ForwardKey(bool (CHierarchyObject::*handler)(int), int code)
{
    std::shared_ptr<CHierarchyObject> root = BoundRoot();
    if (!root)
    {
        return false;
    }
    // Listed first: a handler may change the tree; objects that die meanwhile
    // are skipped.
    std::vector<std::shared_ptr<CHierarchyObject>> held;
    CHierarchy::CollectSubtree(root, held);
    std::vector<std::weak_ptr<CHierarchyObject>> objects(held.begin(), held.end());
    held.clear();
    bool taken = false;
    for (const auto& entry : objects)
    {
        if (std::shared_ptr<CHierarchyObject> object = entry.lock())
            taken = (object.get()->*handler)(code) || taken;
    }
    return taken;
}

bool CHierarchyBinder::KeyboardKeyDown(int key)
{
    return ForwardKey(&CHierarchyObject::KeyboardKeyDown, key);
}

bool CHierarchyBinder::KeyboardKeyUp(int key)
{
    return ForwardKey(&CHierarchyObject::KeyboardKeyUp, key);
}

bool CHierarchyBinder::KeyboardChar(int character)
{
    return ForwardKey(&CHierarchyObject::KeyboardChar, character);
}
} // namespace ox
