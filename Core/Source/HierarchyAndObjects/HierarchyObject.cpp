#include "HierarchyAndObjects/HierarchyObject.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/PresetOverrides.h"
#include "HierarchyAndObjects/UpdateCursor.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
CHierarchyObject::CHierarchyObject() = default;

CHierarchyObject::~CHierarchyObject() = default;

Mutex& CHierarchyObject::ChildrenLock()
{
    static Mutex lock;
    return lock;
}

bool CHierarchyObject::SetName(std::string_view name)
{
    if (name == m_Name)
    {
        return true;
    }
    if (m_Parent)
    {
        if (m_Parent->FindChildRaw(name))
            return false;
    }
    else if (m_Hierarchy && m_Hierarchy->FindObject(name))
    {
        return false;
    }
    ScopedLock lock(ChildrenLock());
    m_Name = name;
    return true;
}

std::string CHierarchyObject::GetNameAbsolute() const
{
    if (!m_Parent)
    {
        return GetName();
    }
    return m_Parent->GetNameAbsolute() + "." + GetName();
}

std::shared_ptr<CHierarchy> CHierarchyObject::GetHierarchy() const
{
    return m_Hierarchy ? m_Hierarchy->GetSelf() : nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetHierarchyOwner() const
{
    return m_Hierarchy ? m_Hierarchy->GetOwner() : nullptr;
}

void CHierarchyObject::DeleteLater()
{
    if (m_Hierarchy)
    {
        m_Hierarchy->DeleteLater(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
    }
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetParent() const
{
    return m_Parent ? std::static_pointer_cast<CHierarchyObject>(m_Parent->GetSelf()) : nullptr;
}

void CHierarchyObject::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    m_Parent = parent.get();
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetChild(uint32_t index) const
{
    CHierarchyObject* child = GetChildRaw(index);
    return child ? std::static_pointer_cast<CHierarchyObject>(child->GetSelf()) : nullptr;
}

CHierarchyObject* CHierarchyObject::GetChildRaw(uint32_t index) const
{
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

CHierarchyObject* CHierarchyObject::FindChildRaw(std::string_view name) const
{
    for (CHierarchyObject* child : m_Children)
    {
        const std::string& childName = child->GetName();
        if (childName.size() == name.size() && childName == name)
            return child;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindChild(std::string_view name) const
{
    CHierarchyObject* child = FindChildRaw(name);
    return child ? std::static_pointer_cast<CHierarchyObject>(child->GetSelf()) : nullptr;
}

int CHierarchyObject::GetChildIndex(const CHierarchyObject& object) const
{
    auto it = std::find(m_Children.begin(), m_Children.end(), &object);
    return it == m_Children.end() ? -1 : static_cast<int>(it - m_Children.begin());
}

int CHierarchyObject::GetIndexInParent() const
{
    if (m_Parent)
    {
        return m_Parent->GetChildIndex(*this);
    }
    return m_Hierarchy && m_Hierarchy->GetRootRaw() == this ? 0 : -1;
}

bool CHierarchyObject::HasAncestor(const CHierarchyObject& object) const
{
    for (const CHierarchyObject* node = m_Parent; node; node = node->m_Parent)
    {
        if (node == &object)
            return true;
    }
    return false;
}

std::shared_ptr<CHierarchyObjectCollection>
CHierarchyObject::FindChildrenOfType(const CClassTypeInfo* type) const
{
    if (!type)
    {
        return nullptr;
    }
    auto found = std::make_shared<CHierarchyObjectCollection>();
    std::function<void(const CHierarchyObject&)> visit = [&](const CHierarchyObject& node)
    {
        if (node.IsType(type))
        {
            if (auto self = std::static_pointer_cast<CHierarchyObject>(node.GetSelf()))
                found->Add(std::move(self));
        }
        for (const CHierarchyObject* child : node.m_Children)
            visit(*child);
    };
    visit(*this);
    return found;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::FindAncestorOfType(const CClassTypeInfo* type) const
{
    if (!type)
    {
        return nullptr;
    }
    for (CHierarchyObject* node = m_Parent; node; node = node->m_Parent)
    {
        if (node->IsType(type))
            return std::static_pointer_cast<CHierarchyObject>(node->GetSelf());
    }
    return nullptr;
}

CHierarchyObject* CHierarchyObject::GetParentSceneRaw() const
{
    if (!m_Parent)
    {
        return nullptr;
    }
    // Scenes live in a higher module: found by name.
    const std::shared_ptr<CClassTypeInfo> scene = FindClassByName("CBaseScene2D", false);
    if (!scene)
    {
        return nullptr;
    }
    for (CHierarchyObject* node = m_Parent; node; node = node->m_Parent)
    {
        if (node->IsType(scene.get()))
            return node;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::GetParentScene() const
{
    CHierarchyObject* scene = GetParentSceneRaw();
    return scene ? std::static_pointer_cast<CHierarchyObject>(scene->GetSelf()) : nullptr;
}

bool CHierarchyObject::IsAfter(const CHierarchyObject& other) const
{
    if (&other == this || other.m_Hierarchy != m_Hierarchy)
    {
        return false;
    }
    auto chain = [](const CHierarchyObject* node)
    {
        std::vector<const CHierarchyObject*> path;
        path.reserve(20);
        for (; node; node = node->m_Parent)
            path.push_back(node);
        std::reverse(path.begin(), path.end());
        return path;
    };
    const std::vector<const CHierarchyObject*> mine = chain(this);
    const std::vector<const CHierarchyObject*> theirs = chain(&other);
    // Different roots: different trees.
    if (mine.front() != theirs.front())
    {
        return false;
    }
    size_t common = 0;
    while (common + 1 < mine.size() && common + 1 < theirs.size() && mine[common + 1] == theirs[common + 1])
    {
        ++common;
    }
    if (mine[common] == this)
    {
        return false; // the other is a descendant of this object
    }
    if (theirs[common] == &other)
    {
        return true; // this object is a descendant of the other
    }
    const CHierarchyObject* ancestor = mine[common];
    return ancestor->GetChildIndex(*mine[common + 1]) > ancestor->GetChildIndex(*theirs[common + 1]);
}

void CHierarchyObject::PreserveIteration()
{
    if (m_ChildCursor && !m_ChildCursor->m_Copied)
    {
        m_ChildCursor->m_Copy = m_Children;
        m_ChildCursor->m_End = m_ChildCursor->m_Copy.size();
        m_ChildCursor->m_Copied = true;
    }
}

void CHierarchyObject::AddChild(const std::shared_ptr<CHierarchyObject>& child)
{
    OX_ASSERT(child && "pChild");
    if (child)
    {
        AddChild(*child);
    }
}

void CHierarchyObject::AddChild(CHierarchyObject& child)
{
    ScopedLock lock(ChildrenLock());
    PreserveIteration();
    m_Children.push_back(&child);
}

void CHierarchyObject::RemChild(const std::shared_ptr<CHierarchyObject>& child)
{
    OX_ASSERT(child && "pChild");
    if (child)
    {
        RemChild(*child);
    }
}

void CHierarchyObject::RemChild(CHierarchyObject& child)
{
    ScopedLock lock(ChildrenLock());
    const int index = GetChildIndex(child);
    if (index >= 0)
    {
        RemChild(static_cast<uint32_t>(index));
    }
}

void CHierarchyObject::RemChild(uint32_t index)
{
    ScopedLock lock(ChildrenLock());
    if (index >= m_Children.size())
    {
        return;
    }
    PreserveIteration();
    m_Children.erase(m_Children.begin() + index);
}

bool CHierarchyObject::MoveChildUp(CHierarchyObject& child)
{
    ScopedLock lock(ChildrenLock());
    for (size_t i = 1; i < m_Children.size(); ++i)
    {
        if (m_Children[i] == &child)
        {
            PreserveIteration();
            std::swap(m_Children[i - 1], m_Children[i]);
            OnChildMoved(child, static_cast<uint32_t>(i), static_cast<uint32_t>(i - 1));
            return true;
        }
    }
    return false;
}

bool CHierarchyObject::MoveChildDown(CHierarchyObject& child)
{
    ScopedLock lock(ChildrenLock());
    for (size_t i = m_Children.size(); i-- > 1;)
    {
        if (m_Children[i - 1] == &child)
        {
            PreserveIteration();
            std::swap(m_Children[i - 1], m_Children[i]);
            OnChildMoved(child, static_cast<uint32_t>(i - 1), static_cast<uint32_t>(i));
            return true;
        }
    }
    return false;
}

bool CHierarchyObject::MoveChildToIndex(CHierarchyObject& child, uint32_t index)
{
    ScopedLock lock(ChildrenLock());
    if (index >= m_Children.size())
    {
        return false;
    }
    if (m_Children[index] == &child)
    {
        return true;
    }
    const int old = GetChildIndex(child);
    if (old < 0)
    {
        return false;
    }
    PreserveIteration();
    m_Children.erase(m_Children.begin() + old);
    m_Children.insert(m_Children.begin() + index, &child);
    OnChildMoved(child, static_cast<uint32_t>(old), index);
    return true;
}

bool CHierarchyObject::MoveUp()
{
    return m_Parent && m_Parent->MoveChildUp(*this);
}

bool CHierarchyObject::MoveDown()
{
    return m_Parent && m_Parent->MoveChildDown(*this);
}

bool CHierarchyObject::MoveToIndex(uint32_t index)
{
    return m_Parent && m_Parent->MoveChildToIndex(*this, index);
}

void CHierarchyObject::OnChildMoved(CHierarchyObject&, uint32_t, uint32_t) {}

std::shared_ptr<CHierarchyObject> CHierarchyObject::CreateChildObject(std::string_view className,
                                                                      std::string_view name)
{
    if (!m_Hierarchy)
    {
        return nullptr;
    }
    return m_Hierarchy->CreateObject(name, className, std::static_pointer_cast<CHierarchyObject>(GetSelf()));
}

bool CHierarchyObject::MoveTo(const std::shared_ptr<CHierarchyObject>& parent, bool keepAbsolute)
{
    if (parent.get() == m_Parent)
    {
        return true;
    }
    if (!m_Hierarchy)
    {
        return false;
    }
    return m_Hierarchy->MoveObject(std::static_pointer_cast<CHierarchyObject>(GetSelf()), parent,
                                   keepAbsolute);
}

void CHierarchyObject::ForEachChild(const std::function<void(CHierarchyObject&)>& function)
{
    SChildCursor cursor;
    ForEachChild(cursor, function);
}

void CHierarchyObject::ForEachChild(SUpdateCursor& cursor,
                                    const std::function<void(CHierarchyObject&)>& function)
{
    cursor.m_Copy.clear();
    cursor.m_Copied = false;
    cursor.m_Position = 0;
    cursor.m_End = m_Children.size();
    SChildCursor* outer = m_ChildCursor;
    m_ChildCursor = &cursor;
    while (cursor.m_Position < cursor.m_End)
    {
        CHierarchyObject* child =
            cursor.m_Copied ? cursor.m_Copy[cursor.m_Position] : m_Children[cursor.m_Position];
        ++cursor.m_Position;
        function(*child);
    }
    m_ChildCursor = outer;
    // A walk of these children that encloses this one (a child's step walked
    // its parent's children again) saw no change before this walk began, so
    // the list this walk copied is the one the enclosing walk stands in.
    if (outer && cursor.m_Copied && !outer->m_Copied)
    {
        outer->m_Copy = std::move(cursor.m_Copy);
        outer->m_End = outer->m_Copy.size();
        outer->m_Copied = true;
    }
}

void CHierarchyObject::WalkSubtree(const std::function<void(CHierarchyObject&)>& function)
{
    function(*this);
    ForEachChild([&](CHierarchyObject& child) { child.WalkSubtree(function); });
}

void CHierarchyObject::NotifyParentMoved(CHierarchyObject& moved, int depth)
{
    for (CHierarchyObject* child : std::vector<CHierarchyObject*>(m_Children))
    {
        child->OnParentMoved(moved, depth);
        child->NotifyParentMoved(moved, depth + 1);
    }
}

void CHierarchyObject::NotifyLoadResources()
{
    OnLoadResources();
    for (CHierarchyObject* child : std::vector<CHierarchyObject*>(m_Children))
    {
        child->NotifyLoadResources();
    }
}

void CHierarchyObject::OptimizeSubtree()
{
    OptimizeObject();
    for (CHierarchyObject* child : std::vector<CHierarchyObject*>(m_Children))
    {
        child->OptimizeSubtree();
    }
}

void CHierarchyObject::log(const char* text)
{
    CRttiClass::log(text);
    OX_LOG_INFO("ox::CHierarchyObject::log", 0, "   Child count: %d", static_cast<int>(m_Children.size()));
}
} // namespace ox
