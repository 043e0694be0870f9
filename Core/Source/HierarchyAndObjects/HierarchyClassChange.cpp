// Turning an object into an object of another class while it keeps its
// identity: the replacement is created under the same GUID and parent, takes
// over the field values both classes declare alike, the trigger connections
// and the children, and then stands where the old object stood. References
// and connections elsewhere find objects by GUID at every use, so they reach
// the replacement from then on.

#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/PresetOverrides.h"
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
constexpr const char* kClassChangeFunction = "ox::CHierarchy::ChangeObjectClass";

// A class named by a reference field may itself have been replaced (a script
// class after a hot reload): classes of one name are the same type.
bool SameFieldType(const CClassField& a, const CClassField& b)
{
    if (a.GetSavedTypeCode() != b.GetSavedTypeCode() ||
        a.GetTypeReference().m_Qualifier != b.GetTypeReference().m_Qualifier)
    {
        return false;
    }
    const std::shared_ptr<CTypeInfo> typeA = a.GetTypeInfo();
    const std::shared_ptr<CTypeInfo> typeB = b.GetTypeInfo();
    return typeA == typeB ||
           (typeA && typeB && typeA->IsClass() && typeB->IsClass() && typeA->GetName() == typeB->GetName());
}

// Copies one value through its text form; a vector takes the source's
// length first, then every element.
void CopyField(const CClassField& source, const CRttiClass& from, CClassField& field, CRttiClass& to,
               uint32_t word)
{
    std::string text;
    if (!field.IsVector())
    {
        if (source.ToString(&from, text))
            field.FromString(&to, text, word);
        return;
    }
    const uint32_t count = source.GetElementCount(&from);
    if (!field.Resize(&to, count))
    {
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        if (source.GetElementString(&from, i, text))
            field.SetElementString(&to, i, text, word);
    }
}

// The values the property takes on device presets, copied as text (a
// vector's element by element, as its own value).
void CopyPresetOverrides(const CHierarchyObject& from, const CClassField& field, CHierarchyObject& to)
{
    const CPresetOverrides* store = from.FindPresetOverrides();
    const std::vector<SPresetOverride>* overrides = store ? store->Find(field.GetFullName()) : nullptr;
    if (!overrides)
    {
        return;
    }
    CPresetOverrides& target = to.GetPresetOverrides();
    for (const SPresetOverride& entry : *overrides)
    {
        target.Set(field.GetFullName(), entry.m_Preset, entry.m_Values);
    }
}
} // namespace

namespace carry
{
// Static fields are left alone: writing one would change every object of the
// class.
std::vector<std::shared_ptr<CClassField>> CopyFields(const CHierarchyObject& from, CHierarchyObject& to,
                                                     uint32_t word)
{
    std::vector<std::shared_ptr<CClassField>> copied;
    // Two passes, each counting the fields afresh: a value may only take
    // once another one it depends on is in place. The second also carries
    // the device-preset overrides.
    for (int pass = 0; pass < 2; ++pass)
    {
        copied.clear();
        for (size_t i = 0; i < to.GetPropertyCount(); ++i)
        {
            std::shared_ptr<CClassField> field = to.GetPropertyField(i);
            if (!field || field->GetStorageKind() == FS_STATIC)
                continue;
            std::shared_ptr<CClassField> source = from.FindPropertyField(field->GetGroup(), field->GetName());
            if (!source || source->GetStorageKind() == FS_STATIC || !SameFieldType(*source, *field))
                continue;
            CopyField(*source, from, *field, to, word);
            if (pass == 1)
                CopyPresetOverrides(from, *field, to);
            copied.push_back(field);
        }
    }
    return copied;
}

void CopyConnections(const CHierarchyObject& from, CHierarchyObject& to, bool replace)
{
    for (size_t i = 0; i < from.GetTriggersCount(); ++i)
    {
        std::shared_ptr<CTrigger> trigger = from.GetTriggerAt(i);
        if (!trigger || !trigger->GetDef() || (!replace && trigger->GetConnectionCount() == 0))
            continue;
        if (std::shared_ptr<CTrigger> target =
                to.GetOrCreateTrigger(trigger->GetName(), trigger->GetFunctionType()))
            target->CopyFrom(*trigger, replace);
    }
}

bool MoveChild(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& child,
               const std::shared_ptr<CHierarchyObject>& replacement)
{
    if (hierarchy.MoveObject(child, replacement, false))
        return true;
    return replacement->FindChildRaw(child->GetName()) &&
           child->SetName(CHierarchy::MakeUniqueName(*replacement, child->GetName())) &&
           hierarchy.MoveObject(child, replacement, false);
}
} // namespace carry

namespace
{

// Hidden children are those a class makes for itself (list groups, event
// lists, timers); the new class keeps one when it declares a field of the
// child's name, which covers the list fields of the empty group, or an event
// list of that name.
bool KeepsHiddenChild(const CHierarchyObject& object, const std::string& name)
{
    const CClassTypeInfo* type = object.GetTypeInfoRaw();
    return type && (type->FindFieldRaw(name) || type->FindMemberByName("Events", name));
}
} // namespace

std::shared_ptr<CHierarchyObject>
CHierarchy::ChangeObjectClass(const std::shared_ptr<CHierarchyObject>& object, std::string_view className)
{
    if (!object)
    {
        return nullptr;
    }
    const char* current = object->GetClassName();
    if (current && className == current)
    {
        return object;
    }
    const std::string name = object->GetName();
    if (object->GetCHierarchy() != this)
    {
        OX_LOG_ERROR(kClassChangeFunction, 1, "Object '%s' is not in hierarchy %s", name.c_str(),
                     m_Name.c_str());
        return nullptr;
    }
    // The root (or an object cut off the tree) has no place among siblings to
    // take over; a new root would also take the old one's children at once.
    std::shared_ptr<CHierarchyObject> parent = object->GetParent();
    if (!parent)
    {
        OX_LOG_ERROR(kClassChangeFunction, 1, "Can't change class of object '%s': it has no parent",
                     name.c_str());
        return nullptr;
    }
    const int index = parent->GetChildIndex(*object);

    // The replacement takes the old object's GUID in both object tables; the
    // old object keeps nothing but what this call and its other holders hold.
    std::shared_ptr<CHierarchyObject> replacement =
        DoCreateObject(object->GetGUID(), name, className, parent, false, true);
    if (!replacement)
    {
        OX_LOG_ERROR(kClassChangeFunction, 1, "Failed to change class of object '%s' to %s", name.c_str(),
                     std::string(className).c_str());
        return nullptr;
    }

    carry::CopyFields(*object, *replacement, GetInstanceNumber());
    carry::CopyConnections(*object, *replacement, false);
    replacement->OnClassChanged(object);

    // Children keep their order. A hidden child the new class has no use for
    // goes with the old object; one whose name the new object already gave to
    // a child of its own follows under a unique name.
    const std::vector<CHierarchyObject*> children = object->GetChildren();
    for (CHierarchyObject* raw : children)
    {
        std::shared_ptr<CHierarchyObject> child = SelfOf(raw);
        if (!child || (child->IsHidden() && !KeepsHiddenChild(*replacement, child->GetName())))
            continue;
        const std::string childName = child->GetName();
        if (!carry::MoveChild(*this, child, replacement))
        {
            if (!child->IsHidden())
                OX_LOG_WARNING(kClassChangeFunction, 1,
                               "Child '%s' of '%s' could not move to the new object and is dropped",
                               childName.c_str(), name.c_str());
        }
        else if (child->GetName() != childName)
        {
            OX_LOG_WARNING(kClassChangeFunction, 1,
                           "Child '%s' of '%s' is kept as '%s': the new object has a child of that name",
                           childName.c_str(), name.c_str(), child->GetName().c_str());
        }
    }

    {
        ScopedLock lock(CreationLock());
        // Removed at once even during an update: a deferred removal would
        // look the GUID up later and find the replacement.
        DestroyObject(object, true, false);
    }
    OnObjectReplaced(object, replacement);

    replacement->SetName(name);
    while (replacement->GetIndexInParent() > index && replacement->MoveUp())
    {
    }
    return replacement;
}

void CHierarchyObject::OnClassChanged(const std::shared_ptr<CHierarchyObject>&) {}
} // namespace ox
