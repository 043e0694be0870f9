#pragma once

// The node of every object tree of the engine: a name, a parent, an ordered
// list of children and the tree queries the rest of the engine uses. Parents
// do not own their children: the hierarchy that holds the objects owns them
// through its object table, so the links here are plain pointers.
//
// Every change of a child list (add, remove, reorder) and every renaming takes
// one process-wide recursive lock; readers take none. Code that walks the
// children while the walk may add or remove some uses ForEachChild, whose
// cursor moves the running walk onto a snapshot at the first change.

#include "RTTI/RttiCommon.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class Mutex;

class CHierarchyObject : public CRttiClass
{
    OX_RTTI_CLASS(CHierarchyObject, CRttiClass)
public:
    CHierarchyObject();
    ~CHierarchyObject() override;

    // The lock of every child list and name of the object model.
    static Mutex& ChildrenLock();

    const std::string& GetName() const override { return m_Name; }
    void AssignName(std::string_view name) override { m_Name = name; }
    // Renames the object; false when a sibling already has the name.
    virtual bool SetName(std::string_view name);
    // The parent's absolute name, ".", and this name; a root's own name.
    std::string GetNameAbsolute() const;

    std::shared_ptr<CHierarchyObject> GetParent() const;
    CHierarchyObject* GetParentRaw() const { return m_Parent; }
    // Stores the parent link only: the hierarchy updates both sides.
    virtual void SetParent(const std::shared_ptr<CHierarchyObject>& parent);

    uint32_t GetChildCount() const { return static_cast<uint32_t>(m_Children.size()); }
    // The child at the index, empty (null) past the end.
    std::shared_ptr<CHierarchyObject> GetChild(uint32_t index) const;
    CHierarchyObject* GetChildRaw(uint32_t index) const;
    // The first child of that name.
    std::shared_ptr<CHierarchyObject> FindChild(std::string_view name) const;
    CHierarchyObject* FindChildRaw(std::string_view name) const;
    // The child's position, -1 when it is not a child.
    int GetChildIndex(const CHierarchyObject& object) const;
    bool IsChildOf(const CHierarchyObject& object) const { return m_Parent == &object; }
    bool HasAncestor(const CHierarchyObject& object) const;
    // The object and its descendants of the class, depth first, parents first.
    std::vector<std::shared_ptr<CHierarchyObject>> FindChildrenOfType(const CClassTypeInfo* type) const;
    std::shared_ptr<CHierarchyObject> FindAncestorOfType(const CClassTypeInfo* type) const;
    // In the depth-first order of their common tree, this object comes after
    // the other.
    bool IsAfter(const CHierarchyObject& other) const;

    // Child list changes; they touch neither the child's parent link nor its
    // other lists.
    virtual void AddChild(const std::shared_ptr<CHierarchyObject>& child);
    void AddChild(CHierarchyObject& child);
    virtual void RemChild(const std::shared_ptr<CHierarchyObject>& child);
    void RemChild(CHierarchyObject& child);
    void RemChild(uint32_t index);
    // Reordering; OnChildMoved (child, old index, new index) runs under the lock.
    bool MoveChildUp(CHierarchyObject& child);
    bool MoveChildDown(CHierarchyObject& child);
    bool MoveChildToIndex(CHierarchyObject& child, uint32_t index);
    bool MoveUp();
    bool MoveDown();
    bool MoveToIndex(uint32_t index);
    virtual void OnChildMoved(CHierarchyObject& child, uint32_t oldIndex, uint32_t newIndex);

    // Calls the function for every child in order; children added or removed
    // meanwhile do not disturb the walk (it goes on over a snapshot).
    void ForEachChild(const std::function<void(CHierarchyObject&)>& function);
    // Pre-order walk over the object and its descendants.
    void WalkSubtree(const std::function<void(CHierarchyObject&)>& function);

    void log(const char* text) override;

private:
    struct SChildCursor;
    // The first change during a walk moves the walk onto a snapshot.
    void PreserveIteration();

    std::string m_Name;
    CHierarchyObject* m_Parent = nullptr;
    std::vector<CHierarchyObject*> m_Children;
    SChildCursor* m_ChildCursor = nullptr;
};
} // namespace ox
