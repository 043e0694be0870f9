// The reflected declaration of CHierarchyObject: its list fields, script
// functions and triggers. The names are saved keys and the names that
// actions, triggers and scripts connect to, so they never change.

#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ScriptEvents.h"
#include "HierarchyAndObjects/TimerFunctionDeclarer.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "SchemaAndProperty/DropDownList.h"

namespace ox
{
OX_RTTI_IMPLEMENT_EX(CHierarchyObject, "CHierarchyObject", 0, &sev::g_HierarchyObjectEvents)

namespace
{
std::shared_ptr<IDropDownList> ClassList(const char* className)
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    FillDropDownListWithClasses(list.get(), className);
    return list;
}

std::shared_ptr<IDropDownList> TimerClasses()
{
    return ClassList("CTimer");
}

std::shared_ptr<IDropDownList> ActionClasses()
{
    return ClassList("CActionLogic");
}

void AddComponentClasses(IDropDownList& list, const CClassTypeInfo& type)
{
    if (!type.HasClassFlags(CF_HIDDEN_IN_LISTS))
    {
        const std::string& name = type.GetName();
        list.AddString(name, type.HasClassFlags(CF_DEPRECATED) ? name + " [DEPRECATED]" : name);
    }
    for (const CTypeInfo* child = type.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->IsClass())
            AddComponentClasses(list, static_cast<const CClassTypeInfo&>(*child));
    }
}

// Every component class that may be added. The list is built without the
// owner object at hand, so the classes' own acceptance answers (true in the
// base classes) are not asked here.
std::shared_ptr<IDropDownList> ComponentClasses()
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    if (CClassTypeInfo* component = CComponent::GetStaticTypeInfoRaw())
    {
        AddComponentClasses(*list, *component);
    }
    if (list->GetCount() == 0)
    {
        list->AddString("Empty", "Empty");
    }
    return list;
}

TimerFunctionDeclarer g_TimerFunctionDeclarer = nullptr;

void DeclareTimerFunctions(const std::shared_ptr<CClassTypeInfo>& type, ETimerFunctions group)
{
    if (g_TimerFunctionDeclarer)
        g_TimerFunctionDeclarer(type, group);
}

// The new parent is taken by value: the declared signature is a saved key.
bool ForwardMoveTo(CHierarchyObject& object, std::shared_ptr<CHierarchyObject> parent, bool keepAbsolute)
{
    return object.MoveTo(parent, keepAbsolute);
}
} // namespace

void SetTimerFunctionDeclarer(TimerFunctionDeclarer declarer)
{
    g_TimerFunctionDeclarer = declarer;
}

bool CHierarchyObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHierarchyObject;
    const std::string& name = type->GetName();

    type->AddField(MakeListField(MakeFieldKey(name, "", "Components")) << FieldFlags{CFF_LIST})
        << FieldValueList{&ComponentClasses};
    type->AddField(MakeListField(MakeFieldKey(name, "", "Timers")) << FieldFlags{CFF_LIST})
        << FieldValueList{&TimerClasses} << FieldFlags{0x1};

    DeclareTimerFunctions(type, ETimerFunctions::Start);
    ApplyFunctionFlags(type->AddFunction(MakeForwardingFunctionDef("MoveTo", &ForwardMoveTo, 0)),
                       FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("MoveUp", &C::MoveUp, 0)), FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("MoveDown", &C::MoveDown, 0)), FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("MoveToIndex", &C::MoveToIndex, 0)),
                       FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef(
                           "CancelTimer", static_cast<void (C::*)(const std::string&)>(&C::CancelTimer), 0)),
                       FF_SCRIPT_CALLABLE);
    DeclareTimerFunctions(type, ETimerFunctions::Cancel);
    type->AddFunction(MakeFunctionDef("GetChildCount", &C::GetChildCount, FF_CONSOLE));
    // GetChildRaw answers null for an index out of range.
    if (auto function = type->AddFunction(MakeFunctionDef("GetChildRawSafe", &C::GetChildRaw, FF_CONSOLE)))
        function->SetDisplayName("Get Child");
    type->AddFunction(MakeFunctionDef("GetParent", &C::GetParent, FF_SCRIPT_CALLABLE));
    type->AddFunction(MakeFunctionDef("FireActions", &C::FireActions, FF_CONSOLE));
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("GetName", &C::GetName, 0)), FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("GetNameAbsolute", &C::GetNameAbsolute, 0)),
                       FF_SCRIPT_CALLABLE);
    if (auto function = ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("IsLoaded", &C::IsLoaded, 0)),
                                           FF_SCRIPT_CALLABLE))
        function->SetDisplayName("Is Loaded");

    type->AddField(MakeListField(MakeFieldKey(name, "Events", "BeginPlay")) << FieldFlags{CFF_LIST})
        << FieldValueList{&ActionClasses} << FieldFlags{0x1};
    type->AddField(MakeListField(MakeFieldKey(name, "Events", "EndPlay")) << FieldFlags{CFF_LIST})
        << FieldValueList{&ActionClasses} << FieldFlags{0x1};

    type->AddTriggerDef(MakeTriggerDef<void()>("BeginPlay"));
    type->AddTriggerDef(MakeTriggerDef<void()>("EndPlay"));
    return true;
}
} // namespace ox
