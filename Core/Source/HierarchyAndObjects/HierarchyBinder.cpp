// The node that plugs a second hierarchy into a tree: location events, hit
// tests, keys and per-frame work reach the bound hierarchy through it.

#include "HierarchyAndObjects/HierarchyBinder.h"

#include "HierarchyAndObjects/IHierarchy.h"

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
    if (!m_BoundHierarchy)
    {
        return;
    }
    if (std::shared_ptr<CHierarchyObject> root = m_BoundHierarchy->GetRoot())
    {
        root->PreRender();
    }
}

bool CHierarchyBinder::KeyboardKeyDown(int key)
{
    return m_BoundHierarchy && m_BoundHierarchy->KeyboardKeyDown(key);
}

bool CHierarchyBinder::KeyboardKeyUp(int key)
{
    return m_BoundHierarchy && m_BoundHierarchy->KeyboardKeyUp(key);
}
} // namespace ox
