// Walking the object trees from the console and reading and writing the
// reflected properties of objects and the static fields of classes.

#include "Console/ConsoleServices.h"
#include "Console/Exec.h"
#include "Core/Vell.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "Input/IInput.h"
#include "ProjectObjects/Project.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "SchemaAndProperty/Property.h"
#include "Utilities/Log.h"
#include "Utilities/VellGuid.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ox
{
namespace
{
// The console keeps the GUID of its object, never a pointer to it.
VELL_GUID g_CurrentObject;

const char* NameOf(const std::shared_ptr<CHierarchyObject>& object)
{
    return object->GetName().c_str();
}

// "Group.Name", or the name alone without group.
std::string FullName(const char* group, const char* name)
{
    return (group && *group) ? std::string(group) + "." + name : std::string(name);
}

// An existing hierarchy object with the GUID that the text gives.
std::shared_ptr<CHierarchyObject> FindByGuidText(const char* text)
{
    CVell* core = ConsoleCore();
    if (!core)
        return nullptr;
    const VELL_GUID guid = StringToGuid(text, std::strlen(text));
    if (guid.IsEmpty())
        return nullptr;
    return core->FindObject(guid);
}

bool IsValueless(const CClassField& field)
{
    std::shared_ptr<CTypeInfo> type = field.GetTypeInfo();
    return type && (type->GetName() == "TNone" || type->GetName() == "void");
}

// The text form of a field's value: of the object's property, or of the
// static field without object.
std::string FieldText(const CClassField& field, const CRttiClass* object)
{
    std::string text;
    if (object)
        object->GetPropertyText(field.GetGroup(), field.GetName(), text);
    else
        field.ToString(nullptr, text);
    return text;
}

void RemoveObject(const std::shared_ptr<CHierarchyObject>& object)
{
    OX_LOG_INFO("ox::exec::rm", 0, "rm: Erasing '%s'", NameOf(object));
    if (std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy())
        hierarchy->RemoveObject(object);
}

// The class of a static field address (class, ".", group, name); logs and
// answers empty when it is missing or not static. command starts the messages.
std::shared_ptr<CClassField> FindStaticField(const char* command, const char* className, const char* group,
                                             const char* name)
{
    const std::string function = std::string("ox::exec::") + command;
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    if (!type)
    {
        OX_LOG_ERROR(function.c_str(), 0, "%s: there is no class '%s'", command, className);
        return nullptr;
    }
    std::shared_ptr<CClassField> field = type->FindMemberByName(group, name);
    if (!field)
    {
        OX_LOG_ERROR(function.c_str(), 0, "%s: there is no field '%s.%s' in class '%s'", command, group, name,
                     type->GetName().c_str());
        return nullptr;
    }
    if (field->GetStorageKind() != FS_STATIC)
    {
        OX_LOG_ERROR(function.c_str(), 0, "%s: field '%s.%s' is not static", command, group, name);
        return nullptr;
    }
    return field;
}

void GetStaticField(const char* className, const char* dot, const char* group, const char* name)
{
    if (std::strcmp(dot, ".") != 0)
        return;
    if (std::shared_ptr<CClassField> field = FindStaticField("getp", className, group, name))
        OX_LOG_INFO("ox::exec::getp", 0, "getp: value of '%s.%s'= '%s'", group, name,
                    FieldText(*field, nullptr).c_str());
}

void SetStaticField(const char* className, const char* dot, const char* group, const char* name,
                    const char* value)
{
    if (std::strcmp(dot, ".") != 0)
        return;
    std::shared_ptr<CClassField> field = FindStaticField("setp", className, group, name);
    if (!field)
        return;
    OX_LOG_INFO("ox::exec::setp", 0, "setp: Old value = '%s'", FieldText(*field, nullptr).c_str());
    field->FromString(nullptr, value);
    OX_LOG_INFO("ox::exec::setp", 0, "setp: New value = '%s'", FieldText(*field, nullptr).c_str());
}

void GetObjectField(const char* group, const char* name)
{
    std::shared_ptr<IProperty> property = exec::GetObjectProperty("getp", name, group);
    std::shared_ptr<CRttiClass> object = property ? property->GetObject() : nullptr;
    if (object)
        OX_LOG_INFO("ox::exec::getp", 0, "getp: value of '%s'= '%s'", FullName(group, name).c_str(),
                    FieldText(*property->GetField(), object.get()).c_str());
}

void SetObjectField(const char* group, const char* name, const char* value)
{
    std::shared_ptr<IProperty> property = exec::GetObjectProperty("setp", name, group);
    std::shared_ptr<CRttiClass> object = property ? property->GetObject() : nullptr;
    if (!object)
        return;
    OX_LOG_INFO("ox::exec::setp", 0, "setp: Old value = '%s'",
                FieldText(*property->GetField(), object.get()).c_str());
    // An unreadable text gives the type's default, which the new value shows.
    if (!object->SetPropertyText(group, name, value))
        object->SetPropertyText(group, name, std::string());
    OX_LOG_INFO("ox::exec::setp", 0, "setp: New value = '%s'",
                FieldText(*property->GetField(), object.get()).c_str());
}
} // namespace

void exec::SetCurrentObject(const std::shared_ptr<CHierarchyObject>& object)
{
    g_CurrentObject = object ? object->GetGUID() : VELL_GUID();
}

std::shared_ptr<CHierarchyObject> exec::GetCurrentObject()
{
    CVell* core = ConsoleCore();
    if (g_CurrentObject.IsEmpty() || !core)
        return nullptr;
    return core->FindObject(g_CurrentObject);
}

std::shared_ptr<CHierarchyObject> exec::GetStartingObject()
{
    if (std::shared_ptr<CHierarchyObject> current = GetCurrentObject())
        return current;
    std::shared_ptr<CProject> project = GetConsoleProject();
    std::shared_ptr<CHierarchy> map = project ? project->GetCurrentMap() : nullptr;
    return map ? map->GetRoot() : nullptr;
}

std::shared_ptr<CHierarchyObject> exec::GetObject(const char* command, const char* text)
{
    if (std::shared_ptr<CHierarchyObject> found = FindByGuidText(text))
        return found;
    std::shared_ptr<CHierarchyObject> start = GetStartingObject();
    if (!start)
        return nullptr;
    std::shared_ptr<CHierarchyObject> child = start->FindChild(text);
    if (!child)
        OX_LOG_INFO("ox::exec::GetObject", 0, "%s: There is no child named '%s' in '%s'", command, text,
                    NameOf(start));
    return child;
}

std::shared_ptr<CHierarchyObject> exec::GetObject(const char* command, int32_t index)
{
    static const char* const kFunction = "ox::exec::GetObject";
    std::shared_ptr<CHierarchyObject> start = GetStartingObject();
    if (!start)
    {
        OX_LOG_INFO(kFunction, 0, "%s: There is no current object", command);
        return nullptr;
    }
    const int32_t count = static_cast<int32_t>(start->GetChildCount());
    if (count == 0)
    {
        OX_LOG_INFO(kFunction, 0, "%s: There are no children in object '%s'", command,
                    start->GetNameAbsolute().c_str());
        return nullptr;
    }
    if (index < 1 || index > count)
    {
        OX_LOG_INFO(kFunction, 0, "%s: Index %d is out of bounds (1-%d)", command, index, count);
        return nullptr;
    }
    return start->GetChild(static_cast<uint32_t>(index - 1));
}

std::shared_ptr<IProperty> exec::GetObjectProperty(const char* command, const char* name, const char* group)
{
    static const char* const kFunction = "ox::exec::GetObjectProperty";
    std::shared_ptr<CHierarchyObject> object = GetCurrentObject();
    if (!object)
    {
        OX_LOG_INFO(kFunction, 0, "%s: There is no current object", command);
        return nullptr;
    }
    std::shared_ptr<IProperty> property = object->GetProperty(group, name);
    if (!property || !property->GetField())
    {
        OX_LOG_INFO(kFunction, 0, "%s: There is no property '%s' in '%s' object", command,
                    FullName(group, name).c_str(), NameOf(object));
        return nullptr;
    }
    return property;
}

void exec::cd(const char* text)
{
    static const char* const kFunction = "ox::exec::cd";
    if (std::strcmp(text, "...") == 0)
    {
        SetCurrentObject(nullptr);
        OX_LOG_INFO(kFunction, 0, "cd: Returned to root");
        return;
    }
    if (std::strcmp(text, "..") == 0)
    {
        std::shared_ptr<CHierarchyObject> current = GetCurrentObject();
        std::shared_ptr<CHierarchyObject> parent = current ? current->GetParent() : nullptr;
        SetCurrentObject(parent);
        OX_LOG_INFO(kFunction, 0, "cd: Returned to '%s'", parent ? NameOf(parent) : "root");
        return;
    }
    std::shared_ptr<CHierarchyObject> target = FindByGuidText(text);
    if (!target)
    {
        std::shared_ptr<CHierarchyObject> start = GetStartingObject();
        if (!start)
            return;
        target = start->FindChild(text);
        if (!target)
        {
            OX_LOG_INFO(kFunction, 0, "cd: There is no child named '%s' in '%s'", text, NameOf(start));
            return;
        }
    }
    SetCurrentObject(target);
    OX_LOG_INFO(kFunction, 0, "cd: Entered '%s'", NameOf(target));
}

void exec::cdi(int32_t index)
{
    if (std::shared_ptr<CHierarchyObject> child = GetObject("cdi", index))
    {
        SetCurrentObject(child);
        OX_LOG_INFO("ox::exec::cdi", 0, "cdi: Entered '%s'", NameOf(child));
    }
}

void exec::cdm(vec2 point)
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    std::shared_ptr<CHierarchy> map = project ? project->GetCurrentMap() : nullptr;
    if (!map)
        return;
    if (std::shared_ptr<CHierarchyObject> widget = map->HitTest(point, false))
    {
        SetCurrentObject(widget);
        OX_LOG_INFO("ox::exec::cdm", 0, "cdm: Entered '%s'", NameOf(widget));
        return;
    }
    OX_LOG_INFO("ox::exec::cdm", 0, "cdm: There is no active widget under %s", Vec2ToString(point).c_str());
}

void exec::cdm()
{
    CVell* core = ConsoleCore();
    std::shared_ptr<IInput> input = core ? core->GetInput() : nullptr;
    if (input)
        cdm(input->GetPointerPosition());
}

void exec::ls()
{
    ls(1);
}

void exec::ls(int32_t depth)
{
    DoLS(GetStartingObject(), 0, depth - 1);
}

void exec::DoLS(const std::shared_ptr<CHierarchyObject>& object, int32_t depth, int32_t deepest)
{
    static const char* const kFunction = "ox::exec::DoLS";
    depth = std::max(depth, 0);
    deepest = std::min(deepest, 20);
    if (!object)
    {
        if (depth == 0)
            OX_LOG_WARNING(kFunction, 0, "There is no object to list from !");
        return;
    }
    if (depth == 0)
    {
        std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy();
        OX_LOG_INFO(kFunction, 0, "List for '%s' from hierarchy '%s':", object->GetNameAbsolute().c_str(),
                    hierarchy ? hierarchy->GetName().c_str() : "");
    }
    const int32_t count = static_cast<int32_t>(object->GetChildCount());
    for (int32_t i = 1; i <= count; ++i)
    {
        std::shared_ptr<CHierarchyObject> child = object->GetChild(static_cast<uint32_t>(i - 1));
        if (!child)
            continue;
        OX_LOG_INFO(kFunction, 0, "%*c[%02d/%02d] = '%s'", depth * 4 + 4, ' ', i, count, NameOf(child));
        if (depth < deepest)
            DoLS(child, depth + 1, deepest);
    }
}

void exec::listp()
{
    static const char* const kFunction = "ox::exec::listp";
    std::shared_ptr<CHierarchyObject> object = GetCurrentObject();
    if (!object)
    {
        OX_LOG_INFO(kFunction, 0, "listp: There is no current object");
        return;
    }
    OX_LOG_INFO(kFunction, 0, "List of properties for '%s' (%s): ", NameOf(object), object->GetClassName());
    std::shared_ptr<CClassTypeInfo> type = object->GetTypeInfo();
    const size_t count = type ? type->GetFieldsCount() : 0;
    for (size_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<CClassField>& field = type->GetField(i);
        if (!field)
            continue;
        std::shared_ptr<CTypeInfo> valueType = field->GetTypeInfo();
        if (valueType && valueType->GetName() == "TNone")
            continue;
        std::shared_ptr<CClassTypeInfo> scope = field->GetScopeClass();
        const std::string group = field->GetGroup().empty() ? std::string() : field->GetGroup() + ".";
        OX_LOG_INFO(kFunction, 0, "  [%02d/%02d] %s %s::%s%s", static_cast<int>(i), static_cast<int>(count),
                    valueType ? valueType->GetName().c_str() : "<NULL>",
                    scope ? scope->GetName().c_str() : "", group.c_str(), field->GetName().c_str());
    }
}

void exec::getallp()
{
    static const char* const kFunction = "ox::exec::getallp";
    std::shared_ptr<CHierarchyObject> object = GetCurrentObject();
    if (!object)
    {
        OX_LOG_INFO(kFunction, 0, "getallp: There is no current object");
        return;
    }
    for (size_t i = 0, count = object->GetPropertyCount(); i < count; ++i)
    {
        std::shared_ptr<CClassField> field = object->GetPropertyField(i);
        if (field && !IsValueless(*field))
            OX_LOG_INFO(kFunction, 0, "getallp: value of '%s'= '%s'", field->GetFullName().c_str(),
                        FieldText(*field, object.get()).c_str());
    }
}

void exec::getallp(const char* className)
{
    static const char* const kFunction = "ox::exec::getallp";
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    if (!type)
    {
        OX_LOG_ERROR(kFunction, 0, "getp: there is no class '%s'", className);
        return;
    }
    for (const std::shared_ptr<CClassField>& field : type->GetFields())
    {
        if (field && field->GetStorageKind() == FS_STATIC && !IsValueless(*field))
            OX_LOG_INFO(kFunction, 0, "getallp: value of '%s'= '%s'", field->GetFullName().c_str(),
                        FieldText(*field, nullptr).c_str());
    }
}

void exec::getp(const char* name)
{
    GetObjectField("", name);
}

void exec::getp(const char* group, const char* name)
{
    GetObjectField(group, name);
}

void exec::getp(const char* className, const char* dot, const char* name)
{
    GetStaticField(className, dot, "", name);
}

void exec::getp(const char* className, const char* dot, const char* group, const char* name)
{
    GetStaticField(className, dot, group, name);
}

void exec::setp(const char* name, const char* value)
{
    SetObjectField("", name, value);
}

void exec::setp(const char* group, const char* name, const char* value)
{
    SetObjectField(group, name, value);
}

void exec::setp(const char* className, const char* dot, const char* name, const char* value)
{
    SetStaticField(className, dot, "", name, value);
}

void exec::setp(const char* className, const char* dot, const char* group, const char* name,
                const char* value)
{
    SetStaticField(className, dot, group, name, value);
}

void exec::create(const char* className)
{
    create(className, "_NEW_DYNAMIC_OBJECT_");
}

void exec::create(const char* className, const char* name)
{
    static const char* const kFunction = "ox::exec::create";
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    if (!type)
    {
        OX_LOG_ERROR(kFunction, 0, "create: There is no class named '%s'", className);
        return;
    }
    std::shared_ptr<CHierarchyObject> parent = GetStartingObject();
    if (!parent)
    {
        OX_LOG_ERROR(kFunction, 0, "create: Can't create instance of class '%s' - There is no root object !",
                     className);
        return;
    }
    if (type->HasClassFlags(CF_HIDDEN_IN_LISTS))
    {
        OX_LOG_ERROR(kFunction, 0, "create: Class '%s' is abstract !", className);
        return;
    }
    if (type->HasClassFlags(CF_NO_INSTANCES))
    {
        OX_LOG_ERROR(kFunction, 0, "create: Class '%s' can't be created by command !", className);
        return;
    }
    std::shared_ptr<CHierarchy> hierarchy = parent->GetHierarchy();
    std::shared_ptr<CHierarchyObject> object =
        hierarchy ? hierarchy->CreateObject(name, type.get(), parent) : nullptr;
    if (!object)
    {
        OX_LOG_ERROR(kFunction, 0, "create: Create instance of class'%s' failed !", className);
        return;
    }
    OX_LOG_INFO(kFunction, 0, "create: Instance of class '%s' with name '%s' has been created",
                object->GetClassName(), NameOf(object));
}

void exec::rm()
{
    std::shared_ptr<CHierarchyObject> object = GetCurrentObject();
    if (!object)
    {
        OX_LOG_INFO("ox::exec::rm", 0, "rm: There is no current object");
        return;
    }
    RemoveObject(object);
}

void exec::rm(const char* text)
{
    if (std::shared_ptr<CHierarchyObject> object = GetObject("rm", text))
        RemoveObject(object);
}

void exec::rmi(int32_t index)
{
    if (std::shared_ptr<CHierarchyObject> object = GetObject("rmi", index))
        RemoveObject(object);
}
} // namespace ox
