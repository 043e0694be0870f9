// Class hot reload of hierarchy objects: when the registry replaces a script
// class, each live object of it is replaced by an object of the new class
// that keeps its GUID, name, parent, place among its siblings, field values
// (those the new class still declares alike), trigger connections and
// children. References and connections elsewhere find objects by GUID at
// every use, so they reach the new object from then on.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "ObjectCarryOver.h"
#include "ObjectSelf.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <string>
#include <vector>

namespace ox
{
namespace
{
constexpr const char* kHotReloadFunction = "ox::CHierarchy::ExecuteHotReload";

// A child of that name holds the entries of the class's list field (an
// action, condition or component list, or the list of a declared event).
bool IsListField(const CClassTypeInfo& type, const std::string& name)
{
    for (std::string_view group : {std::string_view(), std::string_view("Events")})
    {
        std::shared_ptr<CClassField> field = type.FindMemberByName(group, name);
        if (field && (field->GetFlags() & CFF_LIST))
            return true;
    }
    return false;
}

// The child leaves the tree but stays in its hierarchy; it must not keep a
// link to a parent that is about to go.
void Unlink(CHierarchyObject& parent, CHierarchyObject& child)
{
    parent.RemChild(child);
    child.SetParent(nullptr);
}
} // namespace

std::shared_ptr<CRttiClass> CHierarchyObject::HotReload(const std::shared_ptr<CClassTypeInfo>& newClass)
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
    {
        return nullptr;
    }
    return hierarchy->ExecuteHotReload(std::static_pointer_cast<CHierarchyObject>(GetSelf()), newClass);
}

std::shared_ptr<CHierarchyObject>
CHierarchy::ExecuteHotReload(const std::shared_ptr<CHierarchyObject>& object,
                             const std::shared_ptr<CClassTypeInfo>& newClass)
{
    if (!object || !newClass || object->GetCHierarchy() != this)
    {
        return nullptr;
    }
    std::shared_ptr<CClassTypeInfo> oldClass = object->GetTypeInfo();
    if (!oldClass)
    {
        OX_ASSERT(false && "Object ClassTypeInfo is null!");
        RemoveObjectByGuid(object->GetGUID());
        return nullptr;
    }
    if (oldClass == newClass)
    {
        return object;
    }

    ScopedLock lock(CreationLock());
    const std::string name = object->GetName();
    // The root, or an object cut off the tree, has no place among siblings;
    // a new object without a parent would land somewhere else in the tree.
    std::shared_ptr<CHierarchyObject> parent = object->GetParent();
    std::shared_ptr<CHierarchyObject> replacement =
        parent ? DoCreateObject(object->GetGUID(), name, newClass.get(), parent, false, true) : nullptr;
    if (!replacement)
    {
        // The old object stays as it was: its data is not thrown away.
        OX_LOG_ERROR(kHotReloadFunction, 0, "Hot reload of object %s (class '%s') failed!", name.c_str(),
                     oldClass->GetName().c_str());
        return nullptr;
    }

    const std::vector<std::shared_ptr<CClassField>> copied =
        carry::CopyFields(*object, *replacement, GetInstanceNumber());
    carry::CopyConnections(*object, *replacement, true);
    for (const std::shared_ptr<CClassField>& field : copied)
    {
        replacement->NotifyFieldChanged(field);
    }

    // One pass over the children as they were: a child that cannot move (the
    // new object's construction made a child of the same name) must not keep
    // the walk going.
    const std::vector<CHierarchyObject*> children = object->GetChildren();
    for (CHierarchyObject* raw : children)
    {
        std::shared_ptr<CHierarchyObject> child = SelfOf(raw);
        if (!child)
        {
            object->RemChild(*raw);
            continue;
        }
        const std::string childName = child->GetName();
        const bool oldList = IsListField(*oldClass, childName);
        const bool newList = IsListField(*newClass, childName);
        if (oldList == newList)
        {
            if (carry::MoveChild(*this, child, replacement))
            {
                if (child->GetName() != childName)
                    OX_LOG_WARNING(kHotReloadFunction, 0,
                                   "Child %s of %s is kept as %s: the new object has a child of that name",
                                   childName.c_str(), name.c_str(), child->GetName().c_str());
                continue;
            }
            OX_LOG_WARNING(kHotReloadFunction, 0,
                           "Child %s of %s can't be moved to the new object and is left without a parent",
                           childName.c_str(), name.c_str());
            Unlink(*object, *child);
            continue;
        }
        if (newList)
        {
            std::shared_ptr<CClassField> event = newClass->FindMemberByName("Events", childName);
            const bool IsEvent = event && (event->GetFlags() & CFF_LIST);
            OX_ASSERT(IsEvent);
            OX_LOG_ERROR(
                kHotReloadFunction, 0,
                "Child %s (%s) can't be moved to new class besause there is event with same name in %s",
                childName.c_str(), oldClass->GetName().c_str(), newClass->GetName().c_str());
        }
        Unlink(*object, *child);
    }

    const int index = parent->GetChildIndex(*object);
    // The tables' entries of the GUID already hold the new object, so
    // destroying the old one leaves them alone.
    DestroyObject(object, false, false);
    replacement->SetName(name);
    if (index >= 0)
    {
        replacement->MoveToIndex(static_cast<uint32_t>(index));
    }
    return replacement;
}
} // namespace ox
