#include "RTTI/ScriptClassTypeInfo.h"

#include "RTTI/ClassField.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptEventDef.h"
#include "RTTI/ScriptFields.h"
#include "RTTI/ScriptFunctionDef.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
constexpr uint32_t kMaxSlot = 0xEFFF;
// Field flags a declaration may give a script field.
constexpr uint32_t kScriptFieldFlagsMask = 0x2202E13F;
constexpr const char* kComponentClassName = "CComponent";

uint32_t RoundUp(uint32_t value, uint32_t alignment)
{
    return alignment > 1 ? (value + alignment - 1) / alignment * alignment : value;
}

bool IsFloating(const CClassField& field)
{
    return field.GetBasicType() == BT_FLOAT || field.GetBasicType() == BT_DOUBLE;
}

// Puts the definition into the slot, growing the table as needed.
void PlaceInSlot(std::vector<std::shared_ptr<CScriptFunctionDef>>& table, uint16_t slot,
                 const std::shared_ptr<CScriptFunctionDef>& function)
{
    OX_ASSERT(slot < kMaxSlot && "VTBLIndex < 0xEFFF");
    if (slot >= kMaxSlot)
        return;
    if (table.size() <= slot)
        table.resize(size_t(slot) + 1);
    table[slot] = function;
}

std::vector<std::string> ArgumentTexts(const char* const* arguments, uint32_t count)
{
    std::vector<std::string> texts;
    texts.reserve(count);
    for (uint32_t i = 0; arguments && i < count; ++i)
        texts.emplace_back(arguments[i] ? arguments[i] : "");
    return texts;
}

bool Contains(const std::vector<std::shared_ptr<CScriptFunctionDef>>& list,
              const CScriptFunctionDef* function)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == function; });
}

bool Erase(std::vector<std::shared_ptr<CScriptFunctionDef>>& list, const CScriptFunctionDef* function)
{
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == function; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// A script function map must hold the name; a miss means the lists and maps
// went out of step.
void RemoveFromMap(std::map<std::string, std::shared_ptr<CScriptFunctionDef>, std::less<>>& map,
                   const std::string& name, const std::string& className)
{
    auto it = map.find(name);
    if (it == map.end())
    {
        OX_LOG_ERROR("ox::CScriptClassTypeInfo::RemoveFromMap", 0,
                     ".....     can't find %s in map for class %s!", name.c_str(), className.c_str());
        const bool ShouldBeInMap = false;
        OX_ASSERT(ShouldBeInMap == false);
        return;
    }
    map.erase(it);
}

bool SameTypes(const CScriptEventDef& event, const CFunctionDef& function)
{
    const std::shared_ptr<CFunctionType>& type = event.GetFunctionType();
    return type && function.IsInitialized() && type->IsEqual(function.GetType());
}

bool IsOfRegisteredClass(const CTypeInfo& type, const CTypeInfo& base)
{
    return &type == &base || (type.IsClass() && base.IsClass() && type.IsRegistered() &&
                              base.IsRegistered() && type.IsType(&base));
}

bool ReferencesType(const TypeReference& reference, const CTypeInfo& type)
{
    std::shared_ptr<CTypeInfo> referenced = reference.m_Type.lock();
    return referenced && IsOfRegisteredClass(*referenced, type);
}

// The tables of every script subclass start from this class's tables.
void RecreateSubclassFunctions(const CClassTypeInfo& type)
{
    CScriptClassTypeInfo::WalkScriptSubclasses(type, [](CScriptClassTypeInfo& subclass)
                                               { subclass.RecreateScriptFunctionsInfo(); });
}

void RecreateSubclassComponentEvents(const CClassTypeInfo& type)
{
    CScriptClassTypeInfo::WalkScriptSubclasses(type, [](CScriptClassTypeInfo& subclass)
                                               { subclass.RecreateComponentsEvents(); });
}
} // namespace

// ---- Construction -------------------------------------------------------------------

std::shared_ptr<CScriptClassTypeInfo>
CScriptClassTypeInfo::Create(std::unique_ptr<SScriptClassDesc> declaration)
{
    if (!declaration)
    {
        return nullptr;
    }
    const std::string name = declaration->m_Name;
    STypeKey key;
    key.m_Name = name.c_str();
    key.m_Length = name.size();
    // Size 0: a script class. Its GUID comes from its declaration, and its
    // super class and declaration from the overrides below.
    SClassTypeInfoDesc desc;
    desc.m_ClassFlags = declaration->m_ClassFlags | CF_SCRIPT_CLASS;
    std::shared_ptr<CScriptClassTypeInfo> type(new CScriptClassTypeInfo(key, desc, std::move(declaration)));
    type->SetSelf(type);
    return type;
}

CScriptClassTypeInfo::CScriptClassTypeInfo(const STypeKey& key, const SClassTypeInfoDesc& desc,
                                           std::unique_ptr<SScriptClassDesc> declaration)
    : CClassTypeInfo(key, desc), m_Declaration(std::move(declaration))
{
    // Script classes are registered by the script class registration, never
    // by the start-up pass over the init list.
    if (IsOnInitList())
    {
        RemoveFromInitList(this);
    }
    m_TypeGUID = m_Declaration->m_GUID;
    SetAliasName(m_Declaration->m_AliasName);
}

CScriptClassTypeInfo::~CScriptClassTypeInfo()
{
    DestroyDefaultObject();
}

void CScriptClassTypeInfo::DestroyDefaultObject()
{
    CRttiClass* object = m_pDefaultObject;
    if (!object)
    {
        return;
    }
    m_pDefaultObject = nullptr;
    // The most-derived object starts the storage block.
    void* memory = dynamic_cast<void*>(object);
    object->~CRttiClass();
    Util::AlignedFree(memory);
}

void CScriptClassTypeInfo::Reset()
{
    DestroyDefaultObject();
    CClassTypeInfo::Reset();
}

bool CScriptClassTypeInfo::InitExternLinks()
{
    // Registration links the super chain first; meeting this class again on
    // the way means the declarations name each other as super classes.
    if (m_Linking)
    {
        CRTTISystem::ReportError("Script class '%s' is its own super class", GetName().c_str());
        return false;
    }
    m_Linking = true;
    std::shared_ptr<CClassTypeInfo> super = FindClassByName(m_Declaration->m_SuperName, false);
    m_pSuper = super;
    return super != nullptr;
}

bool CScriptClassTypeInfo::PrepareToInit()
{
    m_Linking = false;
    std::shared_ptr<CClassTypeInfo> super = GetSuper();
    OX_ASSERT(super && super->IsClass() && "pSuper->IsClass()");
    if (!super || !m_Declaration)
    {
        return false;
    }
    // The native part of an instance is built by the native class's own
    // in-place constructor (a script super passes its own on).
    ConstructFunction construct = ConstructFunctionOf(*super);
    OX_ASSERT(construct && "Super.m_pConstructFunction");
    if (!construct)
    {
        return false;
    }
    m_pConstructFunction = construct;
    // Whether the super may have instances or shows in lists is its own
    // business; whether it may be scripted is checked by the set-up.
    m_ClassFlags |=
        super->GetClassFlags() & ~uint32_t(CF_NO_INSTANCES | CF_HIDDEN_IN_LISTS | CF_NOT_SCRIPTABLE);
    return true;
}

std::shared_ptr<CScriptClassTypeInfo> CScriptClassTypeInfo::GetScriptSuper() const
{
    return std::dynamic_pointer_cast<CScriptClassTypeInfo>(GetSuper());
}

bool CScriptClassTypeInfo::DependsOn(const CTypeInfo& type) const
{
    if (&type == this)
    {
        return false;
    }
    for (const SScriptField& entry : m_ScriptFields)
    {
        std::shared_ptr<CTypeInfo> fieldType = entry.m_Field ? entry.m_Field->GetTypeInfo() : nullptr;
        if (fieldType && IsOfRegisteredClass(*fieldType, type))
            return true;
    }
    auto usesType = [&](const std::shared_ptr<CScriptFunctionDef>& function)
    {
        if (!function || !function->IsInitialized())
            return false;
        if (ReferencesType(function->GetRetType(), type))
            return true;
        for (uint32_t i = 0; i < function->GetArgsCount(); ++i)
        {
            const TypeReference* argument = function->GetArgType(i);
            if (argument && ReferencesType(*argument, type))
                return true;
        }
        const CClassTypeInfo* scope = function->GetScopeClassUnsafe();
        return scope && scope != this && IsOfRegisteredClass(*scope, type);
    };
    if (std::any_of(m_OwnScriptFunctions.begin(), m_OwnScriptFunctions.end(), usesType) ||
        std::any_of(m_OwnEventImpls.begin(), m_OwnEventImpls.end(), usesType))
    {
        return true;
    }
    std::shared_ptr<CClassTypeInfo> super = GetSuper();
    return super && (super.get() == &type || super->DependsOn(type));
}

// ---- Set-up ---------------------------------------------------------------------------

bool CScriptClassTypeInfo::ScriptPostInit()
{
    const char* name = GetName().c_str();
    if (m_pDefaultObject || !m_Declaration)
    {
        return false;
    }
    std::shared_ptr<CClassTypeInfo> super = GetSuper();
    if (!super)
    {
        CRTTISystem::ReportError("Script class '%s' PostInit fail: there is no super class defined!\n", name);
        return false;
    }
    if (super->HasClassFlags(CF_NOT_SCRIPTABLE))
    {
        CRTTISystem::ReportError(
            "Script class '%s' PostInit fail: super class '%s' is defined as not scriptable!\n", name,
            super->GetName().c_str());
        return false;
    }

    // A set-up that failed before may be run again (by a subclass's set-up).
    m_OwnScriptFields.clear();
    m_OwnEventImpls.clear();
    m_OwnScriptFunctions.clear();
    m_OwnScriptFunctionMap.clear();
    m_ScriptFields.clear();
    m_ScriptFunctions.clear();
    m_ScriptFunctionMap.clear();
    m_VTBL.clear();
    m_ComponentEvents.clear();
    if (std::shared_ptr<CScriptClassTypeInfo> scriptSuper = GetScriptSuper())
    {
        m_ScriptFields = scriptSuper->m_ScriptFields;
        m_ScriptDataSize = scriptSuper->m_ScriptDataSize;
        m_ScriptDataAlignment = scriptSuper->m_ScriptDataAlignment;
        m_ScriptDataOffset = scriptSuper->m_ScriptDataOffset;
        m_NativeBase = scriptSuper->m_NativeBase;
        m_ScriptFunctions = scriptSuper->m_ScriptFunctions;
        m_ScriptFunctionMap = scriptSuper->m_ScriptFunctionMap;
        m_VTBL = scriptSuper->m_VTBL;
        m_ComponentEvents = scriptSuper->m_ComponentEvents;
        for (SComponentEvents& entry : m_ComponentEvents)
            entry.m_Own.clear();
    }
    else
    {
        m_NativeBase = super;
        m_ScriptDataSize = 0;
        m_ScriptDataAlignment = 1;
        m_ScriptDataOffset = static_cast<uint32_t>(super->GetSize());
    }

    std::vector<SScriptField> created;
    return CreateScriptFields(created) && LayOutScriptFields(created) && CreateEventImplementations() &&
           CreateScriptFunctions() && CreateScriptEvents() && CreateScriptDefaultObject();
}

bool CScriptClassTypeInfo::CreateScriptFields(std::vector<SScriptField>& created)
{
    const char* name = GetName().c_str();
    CRTTISystem* registry = CRTTISystem::Get();
    std::shared_ptr<CClassTypeInfo> componentClass = FindClassByName(kComponentClassName, false);
    for (const SScriptFieldDecl& declaration : m_Declaration->m_Fields)
    {
        const char* fieldName = declaration.m_Name.c_str();
        if (declaration.m_Name.empty())
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: can't create field - field name is empty!\n", name);
            return false;
        }
        if (declaration.m_DeclFlags & ~uint32_t(SFD_NO_FIELD | SFD_VECTOR))
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: can't create field '%s' - field declaration "
                "contains unsupported flags!\n",
                name, fieldName);
            return false;
        }
        std::shared_ptr<CTypeInfo> type =
            registry ? registry->FindAnyTypeByName(declaration.m_TypeName) : nullptr;
        if (!type)
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: can't create field '%s' - can't find type '%s'!\n", name,
                fieldName, declaration.m_TypeName.c_str());
            return false;
        }
        if (type->GetKind() != ETypeInfoKind::EK_VALUE && type->GetKind() != ETypeInfoKind::EK_CLASS)
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: can't create field '%s' - unsupported type kind %d!\n",
                name, fieldName, static_cast<int>(type->GetKind()));
            return false;
        }
        if ((declaration.m_DeclFlags & SFD_NO_FIELD) && !type->IsClass())
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: can't create field '%s' - class field should "
                "be defined as reference_ptr!\n",
                name, fieldName);
            return false;
        }
        const bool vector = (declaration.m_DeclFlags & SFD_VECTOR) != 0;
        SScriptField entry;
        if (type->IsClass())
        {
            if ((declaration.m_DeclFlags & SFD_NO_FIELD) == 0)
            {
                entry.m_Field = MakeScriptReferenceField(std::static_pointer_cast<CClassTypeInfo>(type),
                                                         declaration.m_Name, declaration.m_Group, vector,
                                                         entry.m_Size, entry.m_Alignment);
            }
        }
        else
        {
            entry.m_Field =
                MakeScriptValueField(type->GetBasicType(), declaration.m_Name, declaration.m_Group, vector,
                                     entry.m_Size, entry.m_Alignment);
        }
        if (!entry.m_Field)
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: can't create field '%s' - MakeField returned nullptr!\n",
                name, fieldName);
            return false;
        }
        entry.m_Field->SetDescription(declaration.m_Description);
        entry.m_Field->AddFlags((declaration.m_FieldFlags & kScriptFieldFlagsMask) | CFF_SCRIPT_LISTED);
        entry.m_Field->SetGUID(declaration.m_GUID);
        if (!type->IsClass() && IsFloating(*entry.m_Field))
        {
            entry.m_Field->SetPrecision(
                static_cast<int8_t>(std::min<uint32_t>(declaration.m_Precision, 127)));
            entry.m_Step = declaration.m_Step;
        }
        entry.m_SingleValue = !type->IsClass() && !vector;
        entry.m_HasDefault = !type->IsClass() && !declaration.m_DefaultValue.empty();
        entry.m_IsComponent = type->IsClass() && !vector &&
                              (declaration.m_FieldFlags & CFF_DEFAULT_COMPONENT) && componentClass &&
                              componentClass->IsRegistered() && type->IsRegistered() &&
                              type->IsType(componentClass.get());
        entry.m_DefaultText = declaration.m_DefaultValue;
        m_ScriptDataAlignment = CombineAlignment(m_ScriptDataAlignment, entry.m_Alignment);
        created.push_back(std::move(entry));
    }
    return true;
}

bool CScriptClassTypeInfo::LayOutScriptFields(std::vector<SScriptField>& created)
{
    const char* name = GetName().c_str();
    std::shared_ptr<CClassTypeInfo> super = GetSuper();
    std::shared_ptr<CClassTypeInfo> native = m_NativeBase.lock();
    if (!super || !native)
    {
        return false;
    }
    // Small slots first; the order among equal slots is the declaration order.
    std::stable_sort(created.begin(), created.end(),
                     [](const SScriptField& a, const SScriptField& b) {
                         return a.m_Alignment != b.m_Alignment ? a.m_Alignment < b.m_Alignment
                                                               : a.m_Size < b.m_Size;
                     });
    // A class on a native super starts its block after the native part; a
    // subclass of a script class keeps the block where the super has it (the
    // inherited fields' offsets are shared) and appends to it.
    if (!GetScriptSuper())
    {
        m_ScriptDataOffset = RoundUp(static_cast<uint32_t>(native->GetSize()), m_ScriptDataAlignment);
        OX_ASSERT(m_ScriptDataOffset % m_ScriptDataAlignment == 0 &&
                  "OutScriptDataBlockOffset % ScriptDataAlignment == 0");
    }
    const uint32_t alignment = CombineAlignment(super->GetAlignment(), m_ScriptDataAlignment);
    uint32_t cursor = m_ScriptDataOffset + m_ScriptDataSize;
    bool fits = alignment <= 0xFFFF;
    for (SScriptField& entry : created)
    {
        cursor = RoundUp(cursor, entry.m_Alignment) + entry.m_Size;
        fits = fits && cursor <= 0xFFFF;
    }
    const uint32_t size = RoundUp(cursor, alignment);
    if (!fits || size == 0 || size > 0xFFFF)
    {
        CRTTISystem::ReportError("Script class '%s' PostInit fail: align and size computation failed!\n",
                                 name);
        return false;
    }
    m_Size = size;
    m_Alignment = static_cast<uint16_t>(alignment);
    OX_ASSERT(m_Alignment % m_ScriptDataAlignment == 0 && "Class.m_Alignment % ScriptDataAlignment == 0");

    cursor = m_ScriptDataOffset + m_ScriptDataSize;
    for (SScriptField& entry : created)
    {
        CClassField& field = *entry.m_Field;
        cursor = RoundUp(cursor, entry.m_Alignment);
        field.m_Offset = static_cast<uint16_t>(cursor);
        cursor += entry.m_Size;
        if (entry.m_HasDefault && field.IsVector())
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: can't specify default value for vector field '%s'!\n", name,
                field.GetName().c_str());
            return false;
        }
        // One key names one field: a second would shadow the first in
        // saved data.
        if (FindFieldRaw(field.GetFullName()) || !AddField(entry.m_Field))
        {
            CRTTISystem::ReportError("Script class '%s' PostInit fail: can't add field '%s'!\n", name,
                                     field.GetName().c_str());
            return false;
        }
        // The field's completion sets the editor step of its type; the
        // declared one wins.
        if (IsFloating(field))
        {
            field.SetStep(entry.m_Step);
        }
        m_ScriptFields.push_back(entry);
        m_OwnScriptFields.push_back(entry);
        if (entry.m_IsComponent)
        {
            SComponentEvents events;
            events.m_Field = entry.m_Field;
            events.m_ComponentClass = std::static_pointer_cast<CClassTypeInfo>(field.GetTypeInfo());
            m_ComponentEvents.push_back(std::move(events));
        }
    }
    m_ScriptDataSize = cursor - m_ScriptDataOffset;
    return true;
}

bool CScriptClassTypeInfo::CreateEventImplementations()
{
    const char* name = GetName().c_str();
    for (const SScriptEventImplDecl& declaration : m_Declaration->m_EventImpls)
    {
        // The handler of the event, made from the declaration and entered into
        // the class's table or a component's.
        auto implement = [&](const std::shared_ptr<CScriptEventDef>& event, const CClassTypeInfo& scope,
                             Table& table, Table& own)
        {
            std::shared_ptr<CScriptFunctionDef> function =
                MakeEventImplementingFunction(event, scope, declaration);
            return function && function->InitDef(GetSharedClass()) &&
                   DoAddEventImplementation(*event, function, table, own);
        };
        const char* eventName = declaration.m_EventName.c_str();
        if (declaration.m_EventName.empty())
        {
            CRTTISystem::ReportError("Script class '%s' PostInit fail: Event name is empty!\n", name);
            return false;
        }
        if (declaration.m_ComponentName.empty())
        {
            std::shared_ptr<CScriptEventDef> event = FindScriptEvent(declaration.m_EventName);
            if (!event)
            {
                CRTTISystem::ReportError("Script class '%s' PostInit fail: Can't create event '%s' - there "
                                         "is no such event in current "
                                         "class!",
                                         name, eventName);
                return false;
            }
            if (!implement(event, *this, m_VTBL, m_OwnEventImpls))
            {
                CRTTISystem::ReportError(
                    "Script class '%s' PostInit fail: Can't create event '%s' - failed to add component "
                    "implementation!",
                    name, eventName);
                return false;
            }
            continue;
        }
        const char* componentName = declaration.m_ComponentName.c_str();
        auto component = std::find_if(m_ComponentEvents.begin(), m_ComponentEvents.end(),
                                      [&](const SComponentEvents& entry)
                                      {
                                          std::shared_ptr<CClassField> field = entry.m_Field.lock();
                                          return field && field->GetName() == declaration.m_ComponentName;
                                      });
        if (component == m_ComponentEvents.end())
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: Can't create component event '%s' - there is "
                "no default component named '%s'!\n",
                name, eventName, componentName);
            return false;
        }
        std::shared_ptr<CClassTypeInfo> componentType = component->m_ComponentClass.lock();
        if (!componentType)
        {
            CRTTISystem::ReportError("Script class '%s' PostInit fail: Can't create component event '%s' - "
                                     "can't lock component type!\n",
                                     name, eventName);
            return false;
        }
        if (!componentType->IsClass())
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: Can't create component event '%s' - component is not class "
                "type!\n",
                name, eventName);
            return false;
        }
        std::shared_ptr<CScriptEventDef> event = componentType->FindScriptEvent(declaration.m_EventName);
        if (!event)
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: Can't create component event '%s' - there is "
                "no such event in '%s' class!",
                name, eventName, componentType->GetName().c_str());
            return false;
        }
        if (!implement(event, *componentType, component->m_Table, component->m_Own))
        {
            CRTTISystem::ReportError(
                "Script class '%s' PostInit fail: Can't create component event '%s' - failed to "
                "add component implementation!",
                name, eventName);
            return false;
        }
    }
    return true;
}

bool CScriptClassTypeInfo::CreateScriptFunctions()
{
    const char* name = GetName().c_str();
    for (const SScriptFunctionDecl& declaration : m_Declaration->m_Functions)
    {
        std::shared_ptr<CScriptFunctionDef> function = CScriptFunctionDef::CreateFromDecl(declaration);
        if (!function || !function->InitDef(GetSharedClass()))
        {
            CRTTISystem::ReportError("Script class '%s' PostInit fail: Can't create function '%s'!", name,
                                     declaration.m_Name.c_str());
            return false;
        }
        if (!DoAddScriptFunction(function))
        {
            CRTTISystem::ReportError("Script class '%s' PostInit fail: Failed to add function '%s'!", name,
                                     declaration.m_Name.c_str());
            return false;
        }
    }
    return true;
}

bool CScriptClassTypeInfo::CreateScriptEvents()
{
    const char* name = GetName().c_str();
    for (const SScriptEventDecl& declaration : m_Declaration->m_Events)
    {
        std::shared_ptr<CClassField> field;
        if (!declaration.m_Name.empty() && !declaration.m_GUID.IsEmpty())
        {
            field = MakeListField(MakeScriptFieldKey(declaration.m_Name, "Events")) << FieldFlags{CFF_LIST};
        }
        if (!field)
        {
            CRTTISystem::ReportError("Script class '%s' PostInit fail: Can't create Ostra Event '%s'!", name,
                                     declaration.m_Name.c_str());
            return false;
        }
        field->SetGUID(declaration.m_GUID);
        if (FindFieldRaw(field->GetFullName()) || !AddField(field))
        {
            CRTTISystem::ReportError("Script class '%s' PostInit fail: Failed to add Ostra Event '%s'!", name,
                                     declaration.m_Name.c_str());
            return false;
        }
    }
    return true;
}

bool CScriptClassTypeInfo::CreateScriptDefaultObject()
{
    m_BuildingDefault = true;
    rtti::BeginDefaultObject();
    CRttiClass* object = CreateInstanceRaw();
    rtti::EndDefaultObject();
    m_BuildingDefault = false;
    if (!object)
    {
        CRTTISystem::ReportError("Script class '%s' PostInit fail: Failed to create default object!",
                                 GetName().c_str());
        return false;
    }
    m_pDefaultObject = object;
    if (std::shared_ptr<CScriptClassTypeInfo> scriptSuper = GetScriptSuper())
    {
        CRttiClass* superDefault = scriptSuper->GetDefaultObject();
        OX_ASSERT(superDefault && "pSuperDefaultObject");
        for (const SScriptField& entry : scriptSuper->m_ScriptFields)
        {
            if (superDefault && entry.m_HasDefault)
                entry.m_Field->CopyValue(object, superDefault);
        }
    }
    for (const SScriptField& entry : m_OwnScriptFields)
    {
        if (entry.m_HasDefault)
            entry.m_Field->FromString(object, entry.m_DefaultText);
    }
    return true;
}

// ---- Instances ------------------------------------------------------------------------

CRttiClass* CScriptClassTypeInfo::CreateInstanceRaw()
{
    if (m_BuildingDefault && !(m_ClassFlags & CF_NO_INSTANCES))
    {
        return AllocateInstance();
    }
    return CClassTypeInfo::CreateInstanceRaw();
}

bool CScriptClassTypeInfo::InitInstance(CRttiClass& object)
{
    OX_ASSERT(!object.m_TypeInfoWrapper.m_pTypeInfo && "!Class.m_TypeInfoWrapper.m_pTypeInfo");
    if (object.m_TypeInfoWrapper.m_pTypeInfo)
    {
        return false;
    }
    // The default object is owned by this class; a link that owned the class
    // in return would keep both alive for ever.
    object.m_TypeInfoWrapper.m_pTypeInfo =
        m_BuildingDefault ? std::shared_ptr<CClassTypeInfo>(std::shared_ptr<void>(), this) : GetSharedClass();
    if (m_ScriptDataSize == 0)
    {
        return true;
    }
    char* block = reinterpret_cast<char*>(&object) + m_ScriptDataOffset;
    std::memset(block, 0, m_ScriptDataSize);
    size_t constructed = 0;
    bool ok = true;
    for (; constructed < m_ScriptFields.size(); ++constructed)
    {
        if (!m_ScriptFields[constructed].m_Field->ConstructValue(&object))
        {
            ok = false;
            break;
        }
    }
    if (ok && m_pDefaultObject)
    {
        for (const SScriptField& entry : m_ScriptFields)
        {
            if (!entry.m_HasDefault)
                continue;
            CClassTypeInfo* owner = entry.m_Field->GetScopeClassUnsafe();
            CRttiClass* defaults = owner ? owner->GetDefaultObject() : nullptr;
            if (!defaults || !entry.m_Field->CopyValue(&object, defaults))
            {
                ok = false;
                break;
            }
        }
    }
    if (!ok)
    {
        DestroyFields(object, constructed);
        std::memset(block, 0, m_ScriptDataSize);
        object.m_TypeInfoWrapper.m_pTypeInfo.reset();
        return false;
    }
    return true;
}

void CScriptClassTypeInfo::DestroyFields(CRttiClass& object, size_t count)
{
    for (size_t i = std::min(count, m_ScriptFields.size()); i > 0; --i)
    {
        m_ScriptFields[i - 1].m_Field->DestructValue(&object);
    }
}

void CScriptClassTypeInfo::OnInstanceDestroyed(CRttiClass& object)
{
    CClassTypeInfo::OnInstanceDestroyed(object);
    if (m_ScriptDataSize != 0)
    {
        DestroyFields(object, m_ScriptFields.size());
    }
}

// ---- Events ---------------------------------------------------------------------------

bool CScriptClassTypeInfo::IsEventImplemented(const CScriptEventDef& event, const CRttiClass&) const
{
    const CClassTypeInfo* scope = event.GetScopeClassUnsafe();
    const uint16_t index = event.GetIndex();
    return scope && IsType(scope) && index < m_VTBL.size() && m_VTBL[index] != nullptr;
}

bool CScriptClassTypeInfo::CallEvent(const CScriptEventDef& event, CRttiClass& object,
                                     const char* const* arguments, uint32_t count)
{
    if (!IsEventImplemented(event, object))
    {
        return false;
    }
    // A handler may trigger a reload that replaces this table.
    std::shared_ptr<CScriptFunctionDef> function = m_VTBL[event.GetIndex()];
    return function->ExecCall(ArgumentTexts(arguments, count), &object, nullptr);
}

const CScriptFunctionDef* CScriptClassTypeInfo::FindImplementation(const CScriptEventDef& event,
                                                                   const CRttiClass& owner,
                                                                   const CRttiClass& component) const
{
    const CClassTypeInfo* scope = event.GetScopeClassUnsafe();
    if (!scope || !component.IsType(scope))
    {
        return nullptr;
    }
    const uint16_t index = event.GetIndex();
    for (const SComponentEvents& entry : m_ComponentEvents)
    {
        std::shared_ptr<CClassField> field = entry.m_Field.lock();
        if (!field || !field->IsReferenceTo(&owner, component))
            continue;
        return index < entry.m_Table.size() ? entry.m_Table[index].get() : nullptr;
    }
    return nullptr;
}

bool CScriptClassTypeInfo::IsEventImplementedFor(const CScriptEventDef& event, const CRttiClass& owner,
                                                 const CRttiClass& component) const
{
    return FindImplementation(event, owner, component) != nullptr;
}

bool CScriptClassTypeInfo::CallEventFor(const CScriptEventDef& event, CRttiClass& owner,
                                        CRttiClass& component, const char* const* arguments, uint32_t count)
{
    const CScriptFunctionDef* found = FindImplementation(event, owner, component);
    if (!found)
    {
        return false;
    }
    std::shared_ptr<CScriptFunctionDef> function =
        std::static_pointer_cast<CScriptFunctionDef>(found->GetSelf());
    return function && function->ExecCall(ArgumentTexts(arguments, count), &owner, nullptr);
}

// ---- Functions and implementations ------------------------------------------------------

std::shared_ptr<CScriptFunctionDef>
CScriptClassTypeInfo::DoAddEventImplementation(const CScriptEventDef& event,
                                               const std::shared_ptr<CScriptFunctionDef>& function,
                                               Table& table, Table& own)
{
    if (!function)
    {
        return nullptr;
    }
    const bool sameTypes = SameTypes(event, *function);
    OX_ASSERT(sameTypes && "Event.GetType()->IsEqual( pFunDef->GetType() )");
    if (!sameTypes)
    {
        return nullptr;
    }
    const uint16_t slot = event.GetIndex();
    if (slot < table.size() && table[slot] && Contains(own, table[slot].get()))
    {
        std::shared_ptr<CScriptFunctionDef> old = table[slot];
        if (!SameIdentity(old->GetImplementationGuid(), function->GetImplementationGuid()))
        {
            return nullptr;
        }
        OX_ASSERT(old->GetType()->IsEqual(function->GetType()) &&
                  "pOldImpl->GetType()->IsEqual( pFunDef->GetType() )");
        return old;
    }
    if (slot >= kMaxSlot)
    {
        OX_ASSERT(false && "VTBLIndex < 0xEFFF");
        return nullptr;
    }
    function->SetVTBLIndex(slot);
    PlaceInSlot(table, slot, function);
    own.push_back(function);
    return function;
}

std::shared_ptr<CScriptFunctionDef>
CScriptClassTypeInfo::DoAddScriptFunction(const std::shared_ptr<CScriptFunctionDef>& function)
{
    if (!function || !function->IsInitialized() || !function->IsScript())
    {
        return nullptr;
    }
    const CClassTypeInfo* scope = function->GetScopeClassUnsafe();
    if (scope && scope != this)
    {
        return nullptr;
    }
    const std::string& name = function->GetName();
    if (FindScriptEvent(name))
    {
        return nullptr;
    }
    std::shared_ptr<CScriptFunctionDef> existing;
    uint16_t slot = 0;
    if (std::shared_ptr<CFunctionDef> found = FindFunction(name))
    {
        existing = std::dynamic_pointer_cast<CScriptFunctionDef>(found);
        if (!existing || FindOwnFunction(name))
        {
            return nullptr;
        }
        if (!existing->GetType()->IsEqual(function->GetType()) &&
            (existing->IsValid() || existing->GetDecoratedName() != function->GetDecoratedName()))
        {
            return nullptr;
        }
        slot = existing->GetVTBLIndex();
    }
    else
    {
        slot = static_cast<uint16_t>(
            std::min<size_t>(std::max(m_VTBL.size(), GetScriptEventsCount()), kMaxSlot));
    }
    if (slot >= kMaxSlot)
    {
        OX_ASSERT(false && "VTBLIndex < 0xEFFF");
        return nullptr;
    }
    const CScriptFunctionDef* inSlot = slot < m_VTBL.size() ? m_VTBL[slot].get() : nullptr;
    if (inSlot != existing.get())
    {
        return nullptr;
    }
    // Script subclasses that already declare a function of the name must
    // declare it alike.
    bool matches = true;
    WalkScriptSubclasses(*this,
                         [&](CScriptClassTypeInfo& subclass)
                         {
                             std::shared_ptr<CFunctionDef> theirs = subclass.FindOwnFunction(name);
                             if (!theirs || !theirs->IsValid())
                                 return;
                             matches = matches && theirs->GetType()->IsEqual(function->GetType()) &&
                                       theirs->IsStatic() == function->IsStatic() &&
                                       theirs->IsConst() == function->IsConst();
                         });
    if (!matches || !EnterFunction(function))
    {
        return nullptr;
    }
    function->SetVTBLIndex(slot);
    PlaceInSlot(m_VTBL, slot, function);
    m_OwnScriptFunctions.push_back(function);
    m_OwnScriptFunctionMap[name] = function;
    m_ScriptFunctions.push_back(function);
    m_ScriptFunctionMap[name] = function;
    return function;
}

std::shared_ptr<CScriptFunctionDef>
CScriptClassTypeInfo::AddScriptFunction(const std::shared_ptr<CScriptFunctionDef>& function)
{
    std::shared_ptr<CScriptFunctionDef> added = DoAddScriptFunction(function);
    if (added)
    {
        RecreateSubclassFunctions(*this);
    }
    return added;
}

std::shared_ptr<CScriptFunctionDef>
CScriptClassTypeInfo::AddScriptEventImplementation(std::string_view eventName,
                                                   const std::shared_ptr<CScriptFunctionDef>& function)
{
    std::shared_ptr<CScriptEventDef> event = FindScriptEvent(eventName);
    if (!event || !function || !SameTypes(*event, *function))
    {
        return nullptr;
    }
    std::shared_ptr<CScriptFunctionDef> added =
        DoAddEventImplementation(*event, function, m_VTBL, m_OwnEventImpls);
    if (added == function)
    {
        RecreateSubclassFunctions(*this);
    }
    return added;
}

std::shared_ptr<CScriptFunctionDef>
CScriptClassTypeInfo::AddComponentEventImpl(const CClassField& componentField,
                                            const std::shared_ptr<CScriptFunctionDef>& function)
{
    const CClassTypeInfo* fieldScope = componentField.GetScopeClassUnsafe();
    std::shared_ptr<CTypeInfo> fieldType = componentField.GetTypeInfo();
    SComponentEvents* entry = FindComponentEventsMutable(componentField);
    if (!function || !fieldScope || !IsType(fieldScope) || !fieldType || !fieldType->IsClass() || !entry)
    {
        return nullptr;
    }
    const auto& componentClass = static_cast<const CClassTypeInfo&>(*fieldType);
    std::shared_ptr<CScriptEventDef> event = componentClass.FindScriptEvent(function->GetName());
    if (!event || !SameTypes(*event, *function))
    {
        return nullptr;
    }
    OX_ASSERT(entry->m_ComponentClass.lock().get() == &componentClass &&
              "ComponentField.GetTypeDecl().m_pType.lock().get() == &ComponentClass");
    std::shared_ptr<CScriptFunctionDef> added =
        DoAddEventImplementation(*event, function, entry->m_Table, entry->m_Own);
    if (added == function)
    {
        RecreateSubclassComponentEvents(*this);
    }
    return added;
}

bool CScriptClassTypeInfo::RemoveEventImplementation(const std::shared_ptr<CScriptFunctionDef>& function)
{
    const uint16_t slot = function ? function->GetVTBLIndex() : CScriptFunctionDef::kNoSlot;
    if (slot >= m_VTBL.size() || m_VTBL[slot] != function || !Erase(m_OwnEventImpls, function.get()))
    {
        return false;
    }
    RecreateScriptFunctionsInfo();
    RecreateSubclassFunctions(*this);
    return true;
}

bool CScriptClassTypeInfo::RemoveComponentEventImpl(const CClassField& componentField,
                                                    const std::shared_ptr<CScriptFunctionDef>& function)
{
    SComponentEvents* entry = FindComponentEventsMutable(componentField);
    const uint16_t slot = function ? function->GetVTBLIndex() : CScriptFunctionDef::kNoSlot;
    if (!entry || slot >= entry->m_Table.size() || entry->m_Table[slot] != function ||
        !Erase(entry->m_Own, function.get()))
    {
        return false;
    }
    RecreateComponentsEvents();
    RecreateSubclassComponentEvents(*this);
    return true;
}

bool CScriptClassTypeInfo::RemoveScriptFunction(const std::shared_ptr<CScriptFunctionDef>& function)
{
    const uint16_t slot = function ? function->GetVTBLIndex() : CScriptFunctionDef::kNoSlot;
    if (slot >= m_VTBL.size() || m_VTBL[slot] != function || !Erase(m_OwnScriptFunctions, function.get()))
    {
        return false;
    }
    RemoveFromMap(m_OwnScriptFunctionMap, function->GetName(), GetName());
    RemoveFromMap(m_ScriptFunctionMap, function->GetName(), GetName());
    RecreateScriptFunctionsInfo();
    RecreateSubclassFunctions(*this);
    return true;
}

void CScriptClassTypeInfo::RecreateScriptFunctionsInfo()
{
    std::vector<std::shared_ptr<CFunctionDef>> own(m_OwnScriptFunctions.begin(), m_OwnScriptFunctions.end());
    RebuildFunctions(own);
    std::shared_ptr<CScriptClassTypeInfo> scriptSuper = GetScriptSuper();
    m_ScriptFunctions = scriptSuper ? scriptSuper->m_ScriptFunctions : Table();
    m_ScriptFunctionMap = scriptSuper ? scriptSuper->m_ScriptFunctionMap : decltype(m_ScriptFunctionMap)();
    m_VTBL = scriptSuper ? scriptSuper->m_VTBL : Table();
    for (const auto& implementation : m_OwnEventImpls)
    {
        PlaceInSlot(m_VTBL, implementation->GetVTBLIndex(), implementation);
    }
    for (const auto& function : m_OwnScriptFunctions)
    {
        PlaceInSlot(m_VTBL, function->GetVTBLIndex(), function);
        m_ScriptFunctions.push_back(function);
        m_ScriptFunctionMap[function->GetName()] = function;
    }
}

void CScriptClassTypeInfo::RecreateComponentsEvents()
{
    std::shared_ptr<CScriptClassTypeInfo> scriptSuper = GetScriptSuper();
    for (size_t i = 0; i < m_ComponentEvents.size(); ++i)
    {
        SComponentEvents& entry = m_ComponentEvents[i];
        entry.m_Table = scriptSuper && i < scriptSuper->m_ComponentEvents.size()
                            ? scriptSuper->m_ComponentEvents[i].m_Table
                            : Table();
        for (const auto& implementation : entry.m_Own)
            PlaceInSlot(entry.m_Table, implementation->GetVTBLIndex(), implementation);
    }
}

// ---- Lookups ----------------------------------------------------------------------------

std::shared_ptr<CScriptFunctionDef> CScriptClassTypeInfo::GetSlot(size_t index) const
{
    return index < m_VTBL.size() ? m_VTBL[index] : nullptr;
}

CScriptClassTypeInfo::SComponentEvents*
CScriptClassTypeInfo::FindComponentEventsMutable(const CClassField& field)
{
    auto it =
        std::find_if(m_ComponentEvents.begin(), m_ComponentEvents.end(),
                     [&](const SComponentEvents& entry) { return entry.m_Field.lock().get() == &field; });
    return it == m_ComponentEvents.end() ? nullptr : &*it;
}

std::shared_ptr<CScriptFunctionDef> CScriptClassTypeInfo::FindScriptFunction(std::string_view name) const
{
    auto it = m_ScriptFunctionMap.find(name);
    return it == m_ScriptFunctionMap.end() ? nullptr : it->second;
}

void CScriptClassTypeInfo::TakeOverIdentity(CScriptClassTypeInfo& replaced)
{
    // Own fields only: an inherited one is handed over by its own class.
    for (const std::shared_ptr<CClassField>& field : GetLocalFields())
    {
        std::shared_ptr<CClassField> old = replaced.FindLocalField(field->GetFullName());
        if (old && old != field)
            std::swap(field->m_UniqueID, old->m_UniqueID);
    }
    std::swap(m_UniqueID, replaced.m_UniqueID);
}

void CScriptClassTypeInfo::WalkScriptSubclasses(const CClassTypeInfo& from,
                                                const std::function<void(CScriptClassTypeInfo&)>& visit)
{
    for (CTypeInfo* child = from.GetFirstChild(); child; child = child->GetNextSibling())
    {
        auto* script =
            child->IsClass() && child->IsScriptClass() ? dynamic_cast<CScriptClassTypeInfo*>(child) : nullptr;
        if (!script)
            continue;
        visit(*script);
        WalkScriptSubclasses(*script, visit);
    }
}
} // namespace ox
