#include "RTTI/ClassTypeInfo.h"

#include "NameMap.h"
#include "RTTI/ClassField.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptEventDef.h"
#include "RTTI/TriggerDef.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ox
{
namespace
{
std::string g_DefaultCategory;

// Process-wide ids of functions and trigger definitions, the keys of the
// binary member dictionary. They stay below 0xFFFF, the "no id" mark.
std::atomic<uint32_t> g_NextFunctionId{0};
std::atomic<uint32_t> g_NextTriggerId{0};
std::atomic<uint32_t> g_NextFieldId{0};

bool TakeUniqueId(std::atomic<uint32_t>& counter, uint16_t& id)
{
    if (id != 0xFFFF)
    {
        return true;
    }
    const uint32_t next = counter.fetch_add(1);
    if (next >= 0xFFFF)
    {
        CRTTISystem::ReportError("Out of member ids");
        return false;
    }
    id = static_cast<uint16_t>(next);
    return true;
}

// The members of one kind that a class has: its super class's first, then its
// own, and by name (the one declared last under a name).
template <class T> struct TMemberList
{
    std::vector<std::shared_ptr<T>> m_List;
    rtti::TNameMap<std::shared_ptr<T>> m_ByName;

    void Add(std::string_view name, const std::shared_ptr<T>& member)
    {
        m_List.push_back(member);
        m_ByName.Set(name, member);
    }
    size_t Size() const { return m_List.size(); }
    std::shared_ptr<T> At(size_t index) const { return index < m_List.size() ? m_List[index] : nullptr; }
    std::shared_ptr<T> Find(std::string_view name) const
    {
        const auto* found = m_ByName.Find(name);
        return found ? *found : nullptr;
    }
};

// Many classes declare no field, function, trigger or script event of their
// own: such a class shares its super class's table of that kind, and a class
// copies a table only when it declares a member of it. Every program
// describes each of its classes at start-up, and a copy of every inherited
// member for every class was most of that work. A shared table is never
// changed (a super class that rebuilds its functions makes a new one), so a
// class keeps the members it inherited when it was described. Class
// descriptions are made on one thread: a table only this class holds is its
// own to change.
template <class Table> Table& OwnTable(std::shared_ptr<Table>& table)
{
    if (!table)
        table = std::make_shared<Table>();
    else if (table.use_count() > 1)
        table = std::make_shared<Table>(*table);
    return *table;
}

template <class Table> size_t ListSize(const std::shared_ptr<Table>& table)
{
    return table ? table->Size() : 0;
}
} // namespace

struct CClassTypeInfo::SMembers
{
    // Every field of the class, inherited ones first (a field keeps its
    // index in every subclass); those stored in binary data; by full name.
    // Shared as OwnTable says.
    struct SFieldTable : TMemberList<CClassField>
    {
        std::vector<std::shared_ptr<CClassField>> m_StoredFields;
    };
    std::shared_ptr<SFieldTable> m_FieldTable;
    std::vector<std::shared_ptr<CClassField>> m_LocalFields;
    rtti::TNameMap<std::shared_ptr<CClassField>> m_LocalFieldMap;

    const std::vector<std::shared_ptr<CClassField>>& Fields() const
    {
        static const std::vector<std::shared_ptr<CClassField>> kNone;
        return m_FieldTable ? m_FieldTable->m_List : kNone;
    }
    const std::shared_ptr<CClassField>* FindField(std::string_view key) const
    {
        return m_FieldTable ? m_FieldTable->m_ByName.Find(key) : nullptr;
    }

    // Every function of the class, inherited ones first; by name (the one
    // declared last under a name) and by decorated name. Shared as OwnTable
    // says.
    struct SFunctionTable : TMemberList<CFunctionDef>
    {
        rtti::TNameMap<std::shared_ptr<CFunctionDef>> m_ByDecoratedName;
    };
    std::shared_ptr<SFunctionTable> m_FunctionTable;
    std::vector<std::shared_ptr<CFunctionDef>> m_LocalFunctions;
    rtti::TNameMap<std::shared_ptr<CFunctionDef>> m_LocalFunctionMap;

    // Shared as OwnTable says.
    std::shared_ptr<TMemberList<CTriggerDef>> m_Triggers;
    std::vector<std::shared_ptr<CTriggerDef>> m_LocalTriggers;
    rtti::TNameMap<std::shared_ptr<CTriggerDef>> m_LocalTriggerMap;

    std::shared_ptr<TMemberList<CScriptEventDef>> m_Events;
    std::vector<std::shared_ptr<CScriptEventDef>> m_LocalEvents;
    rtti::TNameMap<std::shared_ptr<CScriptEventDef>> m_LocalEventMap;

    const std::shared_ptr<CFunctionDef>* FindFunction(std::string_view name) const
    {
        return m_FunctionTable ? m_FunctionTable->m_ByName.Find(name) : nullptr;
    }

    // A function declared by this class: it overloads the one of the same
    // name declared before it (here or in a super class).
    void AddOwnFunction(const std::shared_ptr<CFunctionDef>& function)
    {
        if (const auto* previous = FindFunction(function->GetName()))
            function->m_pNextOverload = *previous;
        SFunctionTable& table = OwnTable(m_FunctionTable);
        table.Add(function->GetName(), function);
        table.m_ByDecoratedName.Set(function->GetDecoratedName(), function);
        m_LocalFunctionMap.Set(function->GetName(), function);
        m_LocalFunctions.push_back(function);
    }

    void InheritFunctions(const SMembers& s) { m_FunctionTable = s.m_FunctionTable; }

    void ClearFunctions()
    {
        m_FunctionTable.reset();
        m_LocalFunctions.clear();
        m_LocalFunctionMap.Clear();
    }

    void Clear()
    {
        m_FieldTable.reset();
        m_LocalFields.clear();
        m_LocalFieldMap.Clear();
        ClearFunctions();
        m_Triggers.reset();
        m_LocalTriggers.clear();
        m_LocalTriggerMap.Clear();
        m_Events.reset();
        m_LocalEvents.clear();
        m_LocalEventMap.Clear();
    }
};

CClassTypeInfo::CClassTypeInfo(const STypeKey& key, const SClassTypeInfoDesc& desc)
    : CTypeInfo(key, desc.m_Size, desc.m_Alignment, ETypeInfoKind::EK_CLASS, 0, 0),
      m_pDeclareFunction(desc.m_pDeclareFunction), m_pGetSuperFun(desc.m_pGetSuperFun),
      m_pConstructFunction(desc.m_pConstructFunction),
      m_pCreateDefaultFunction(desc.m_pCreateDefaultFunction),
      m_ppScriptEventsList(desc.m_ppScriptEventsList), m_ClassFlags(desc.m_ClassFlags),
      m_Members(std::make_unique<SMembers>())
{
    if (m_ClassFlags & CF_FIELDS_AS_LIST)
    {
        m_ClassFlags |= CF_FIELDS_FLAG_0x20;
    }
}

CClassTypeInfo::~CClassTypeInfo()
{
    // The owned members' back pointers to this class must not outlive it.
    for (const auto& field : m_Members->m_LocalFields)
    {
        if (field->m_pOwnerClassUnsafe == this)
            field->m_pOwnerClassUnsafe = nullptr;
    }
    for (const auto& function : m_Members->m_LocalFunctions)
    {
        if (function->m_pScopeClassUnsafe == this)
            function->m_pScopeClassUnsafe = nullptr;
    }
}

std::shared_ptr<CClassTypeInfo> MakeClassTypeInfo(const STypeKey& key, const SClassTypeInfoDesc& desc)
{
    std::shared_ptr<CClassTypeInfo> type(new CClassTypeInfo(key, desc));
    type->SetSelf(type);
    return type;
}

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetSharedClass() const
{
    return std::static_pointer_cast<CClassTypeInfo>(GetSharedThis());
}

bool CClassTypeInfo::InitExternLinks()
{
    OX_ASSERT(m_pGetSuperFun);
    std::shared_ptr<CClassTypeInfo> super = m_pGetSuperFun ? m_pGetSuperFun() : nullptr;
    m_pSuper = super;
    if (super)
    {
        return true;
    }
    // Only the root of the reflected classes has no super class.
    return GetName() == "CRttiClass";
}

bool CClassTypeInfo::PostInit()
{
    static const char* const kFunction = "ox::CClassTypeInfo::PostInit";
    if (IsRegistered() && IsInitialized())
    {
        return true;
    }
    if (m_ClassFlags & CF_NOT_SCRIPTABLE)
    {
        m_ClassFlags &= ~uint32_t(CF_SCRIPTABLE_PAIR);
    }
    std::shared_ptr<CClassTypeInfo> self = GetSharedClass();
    std::shared_ptr<CClassTypeInfo> super = GetSuper();
    SMembers& m = *m_Members;
    m.Clear();
    if (super)
    {
        if (!super->PostInit())
        {
            return false;
        }
        // A class starts with its super class's members, sharing its tables.
        const SMembers& s = *super->m_Members;
        m.m_FieldTable = s.m_FieldTable;
        m.InheritFunctions(s);
        m.m_Triggers = s.m_Triggers;
        m.m_Events = s.m_Events;
        if ((m_ClassFlags & 0x7000) == 0)
        {
            if (super->m_ClassFlags & CF_NOT_SCRIPTABLE)
                m_ClassFlags |= CF_NOT_SCRIPTABLE;
            else if ((super->m_ClassFlags & CF_SCRIPTABLE_PAIR) == CF_SCRIPTABLE_PAIR)
                m_ClassFlags |= CF_SCRIPTABLE_PAIR;
        }
        m_ClassFlags |= super->m_ClassFlags & CF_INHERITED_MASK;
        // Flag fields of this class take the bits after those its super
        // classes gave out of the same flags words.
        std::memcpy(m_BitUsage, super->m_BitUsage, sizeof(m_BitUsage));
    }
    if (m_pDeclareFunction && !m_pDeclareFunction(self))
    {
        OX_ASSERT(false && "InitTypeinfo failed");
        return false;
    }
    for (CScriptEventDefSpawner* spawner = m_ppScriptEventsList ? *m_ppScriptEventsList : nullptr; spawner;
         spawner = spawner->GetNext())
    {
        if (!AddScriptEventDef(*spawner))
        {
            return false;
        }
    }
    if (!ScriptPostInit())
    {
        return false;
    }
    if (!g_DefaultCategory.empty())
    {
        OX_ASSERT(g_DefaultCategory.size() == 0 && "Category left opened after InitTypeInfo");
        g_DefaultCategory.clear();
    }
    for (const auto& field : m.m_LocalFields)
    {
        OX_ASSERT(field->GetScopeClass().get() == this);
        if (field->IsBinStorageAllowed())
            OwnTable(m.m_FieldTable).m_StoredFields.push_back(field);
    }
    if (!CreateDefaultObject())
    {
        OX_LOG_ERROR(kFunction, 0, "Class %s has no default object", GetName().c_str());
        return false;
    }
    MarkInitialized();
    return true;
}

void CClassTypeInfo::Reset()
{
    m_Members->Clear();
    m_AliasName.clear();
    m_CreatedCount = 0;
    m_InstancesCount = 0;
    std::memset(m_BitUsage, 0xFF, sizeof(m_BitUsage));
    CTypeInfo::Reset();
}

void CClassTypeInfo::SetExpired()
{
    CTypeInfo::SetExpired();
    for (const auto& function : m_Members->m_LocalFunctions)
        function->SetExpiredFlag(true);
}

void CClassTypeInfo::ClearExpired()
{
    CTypeInfo::ClearExpired();
    for (const auto& function : m_Members->m_LocalFunctions)
        function->SetExpiredFlag(false);
}

bool CClassTypeInfo::CreateDefaultObject()
{
    if (m_pDefaultObject)
    {
        return true;
    }
    if (!m_pCreateDefaultFunction)
    {
        return false;
    }
    m_pDefaultObject = m_pCreateDefaultFunction();
    if (!m_pDefaultObject)
    {
        return false;
    }
    m_pDefaultObject->m_TypeInfoWrapper.m_pTypeInfo = GetSharedClass();
    CountInstance();
    return true;
}

void CClassTypeInfo::CountInstance()
{
    m_CreatedCount.fetch_add(1);
    m_InstancesCount.fetch_add(1);
}

uint32_t CClassTypeInfo::GetInstancesCount() const
{
    const uint32_t count = m_InstancesCount.load();
    OX_ASSERT(count > 0);
    return count > 0 ? count - 1 : 0;
}

bool CClassTypeInfo::ScriptPostInit()
{
    return true;
}

bool CClassTypeInfo::InitInstance(CRttiClass& object)
{
    object.m_TypeInfoWrapper.m_pTypeInfo = GetSharedClass();
    return true;
}

void CClassTypeInfo::OnInstanceDestroyed(CRttiClass&)
{
    m_InstancesCount.fetch_sub(1);
}

bool CClassTypeInfo::IsEventImplemented(const CScriptEventDef&, const CRttiClass&) const
{
    return false;
}

bool CClassTypeInfo::CallEvent(const CScriptEventDef&, CRttiClass&, const char* const*, uint32_t)
{
    return false;
}

bool CClassTypeInfo::IsEventImplementedFor(const CScriptEventDef&, const CRttiClass&, const CRttiClass&) const
{
    return false;
}

bool CClassTypeInfo::CallEventFor(const CScriptEventDef&, CRttiClass&, CRttiClass&, const char* const*,
                                  uint32_t)
{
    return false;
}

CRttiClass* CClassTypeInfo::ConstructInstance(void* memory, size_t bytes)
{
    // A class whose set-up failed has no valid layout to construct.
    if (!m_pConstructFunction || !IsInitialized() || bytes < GetSize() || !memory)
    {
        return nullptr;
    }
    CRttiClass* object = m_pConstructFunction(memory, bytes);
    if (!object)
    {
        return nullptr;
    }
    if (!InitInstance(*object))
    {
        object->~CRttiClass();
        return nullptr;
    }
    CountInstance();
    return object;
}

CRttiClass* CClassTypeInfo::CreateInstanceRaw()
{
    if (!m_pConstructFunction || (m_ClassFlags & CF_NO_INSTANCES))
    {
        return nullptr;
    }
    // A class whose set-up failed may have no layout or only part of one: an
    // instance would not fit the memory it gets.
    if (!IsInitialized() || GetSize() == 0)
    {
        OX_LOG_ERROR("ox::CClassTypeInfo::CreateInstanceRaw", 0,
                     "Can't create an instance of class '%s': the class is not initialised",
                     GetName().c_str());
        return nullptr;
    }
    return AllocateInstance();
}

CRttiClass* CClassTypeInfo::AllocateInstance()
{
    if (!m_pConstructFunction || GetSize() == 0)
    {
        return nullptr;
    }
    const size_t alignment = std::max<size_t>(GetAlignment(), alignof(void*));
    void* memory = Util::AlignedAlloc(GetSize(), alignment);
    if (!memory)
    {
        return nullptr;
    }
    CRttiClass* object = m_pConstructFunction(memory, GetSize());
    if (!object)
    {
        Util::AlignedFree(memory);
        return nullptr;
    }
    if (!InitInstance(*object))
    {
        object->~CRttiClass();
        Util::AlignedFree(memory);
        return nullptr;
    }
    CountInstance();
    return object;
}

std::shared_ptr<CRttiClass> CClassTypeInfo::CreateInstance(const VELL_GUID& guid, const std::string& name)
{
    CRttiClass* raw = CreateInstanceRaw();
    if (!raw)
    {
        return nullptr;
    }
    std::shared_ptr<CRttiClass> object(raw,
                                       [](CRttiClass* o)
                                       {
                                           // The most-derived object starts the storage block.
                                           void* memory = dynamic_cast<void*>(o);
                                           o->~CRttiClass();
                                           Util::AlignedFree(memory);
                                       });
    object->SetSelf(object);
    object->SetGUID(guid);
    object->AssignName(name);
    return object;
}

bool CClassTypeInfo::CheckDefaults(void* memory, size_t bytes)
{
    static const char* const kFunction = "ox::CClassTypeInfo::CheckDefaults";
    if (!IsRegistered() || !IsInitialized())
    {
        return false;
    }
    std::shared_ptr<CRttiClass> created;
    CRttiClass* instance = nullptr;
    const bool inPlace = bytes >= GetSize() && memory;
    if (inPlace)
    {
        instance = ConstructInstance(memory, bytes);
    }
    else
    {
        created = CreateInstance(VELL_GUID(), std::string());
        instance = created.get();
    }
    if (!instance)
    {
        return false;
    }
    bool result = true;
    CRttiClass* defaults =
        instance->GetTypeInfoRaw() ? instance->GetTypeInfoRaw()->GetDefaultObject() : nullptr;
    for (const auto& field : m_Members->m_LocalFields)
    {
        if (field->GetBasicType() == 0)
            continue;
        if (!field->IsValueInitialized(instance))
        {
            OX_LOG_WARNING(kFunction, 0, "Field %s::'%s' appears to be uninitialized", GetName().c_str(),
                           field->GetName().c_str());
        }
        if (field->GetStorageKind() == FS_SCRIPT)
            continue;
        if ((field->GetFlags() & CFF_ALWAYS_SAVE) == 0 &&
            (!defaults || !field->IsValueEqual(instance, defaults)))
        {
            OX_LOG_ERROR(kFunction, 0, "Default value mismatch for field %s from class %s",
                         field->GetName().c_str(), GetName().c_str());
            OX_ASSERT(false && "Default field value mismatch");
            result = false;
            break;
        }
    }
    if (inPlace)
    {
        instance->~CRttiClass();
    }
    return result;
}

void CClassTypeInfo::SetDefaultCategory(const std::string& category)
{
    g_DefaultCategory = category;
}

const std::string& CClassTypeInfo::GetDefaultCategory()
{
    return g_DefaultCategory;
}

// --- Fields -------------------------------------------------------------------

std::shared_ptr<CClassField> CClassTypeInfo::AddField(const std::shared_ptr<CClassField>& field)
{
    if (!field || rtti::TNameMap<int>::IsReserved(field->GetFullName()))
    {
        OX_ASSERT(false && "ClassField init failed!");
        return nullptr;
    }
    if (!field->InitField(*this))
    {
        OX_ASSERT(false && "ClassField init failed!");
        return nullptr;
    }
    if ((field->GetFlags() & CFF_BITFIELD) && !AssignBitVTBL(*field))
    {
        return nullptr;
    }
    if (field->GetBitsField() && !AssignBitMask(*field))
    {
        return nullptr;
    }
    if (!TakeUniqueId(g_NextFieldId, field->m_UniqueID))
    {
        return nullptr;
    }
    if (m_ClassFlags & CF_FIELDS_FLAG_0x20)
    {
        field->m_Flags |= CFF_0x20;
    }
    SMembers& m = *m_Members;
    SMembers::SFieldTable& fields = OwnTable(m.m_FieldTable);
    field->m_pScopeClass = GetSharedClass();
    field->m_pOwnerClassUnsafe = this;
    field->m_Index = static_cast<uint16_t>(fields.Size());
    if (field->m_Category.empty())
    {
        field->m_Category = g_DefaultCategory;
    }
    fields.Add(field->GetFullName(), field);
    m.m_LocalFields.push_back(field);
    m.m_LocalFieldMap.Set(field->GetFullName(), field);
    return field;
}

size_t CClassTypeInfo::GetFieldsCount() const
{
    return m_Members->Fields().size();
}

const std::shared_ptr<CClassField>& CClassTypeInfo::GetField(size_t index) const
{
    static const std::shared_ptr<CClassField> kEmpty;
    const auto& fields = m_Members->Fields();
    return index < fields.size() ? fields[index] : kEmpty;
}

const std::vector<std::shared_ptr<CClassField>>& CClassTypeInfo::GetFields() const
{
    return m_Members->Fields();
}

const std::vector<std::shared_ptr<CClassField>>& CClassTypeInfo::GetLocalFields() const
{
    return m_Members->m_LocalFields;
}

const std::vector<std::shared_ptr<CClassField>>& CClassTypeInfo::GetStoredFields() const
{
    static const std::vector<std::shared_ptr<CClassField>> kNone;
    const auto& table = m_Members->m_FieldTable;
    return table ? table->m_StoredFields : kNone;
}

std::shared_ptr<CClassField> CClassTypeInfo::FindMemberByName(std::string_view group,
                                                              std::string_view name) const
{
    if (group.empty())
    {
        const auto* found = m_Members->FindField(name);
        return found ? *found : nullptr;
    }
    const std::string key = CombineFieldName(group, name);
    const auto* found = m_Members->FindField(key);
    return found ? *found : nullptr;
}

CClassField* CClassTypeInfo::FindFieldRaw(std::string_view key) const
{
    const auto* found = m_Members->FindField(key);
    return found ? found->get() : nullptr;
}

std::shared_ptr<CClassField> CClassTypeInfo::FindLocalField(std::string_view key) const
{
    const auto* found = m_Members->m_LocalFieldMap.Find(key);
    return found ? *found : nullptr;
}

bool CClassTypeInfo::HasField(const CClassField& field) const
{
    // A field keeps its index in every subclass, so one slot tells.
    const std::vector<std::shared_ptr<CClassField>>& fields = m_Members->Fields();
    return field.GetIndex() < fields.size() && fields[field.GetIndex()].get() == &field;
}

bool CClassTypeInfo::AssignBitVTBL(CClassField& field)
{
    OX_ASSERT(field.m_BitUsageVTBLIndex == 255);
    for (uint8_t i = 0; i < 4; ++i)
    {
        if (m_BitUsage[i] == 0xFF)
        {
            m_BitUsage[i] = 0;
            field.m_BitUsageVTBLIndex = i;
            return true;
        }
    }
    CRTTISystem::ReportError("Class %s has no free flags word for field %s", GetName().c_str(),
                             field.GetFullName().c_str());
    return false;
}

bool CClassTypeInfo::AssignBitMask(CClassField& field)
{
    std::shared_ptr<CClassField> bits = field.GetBitsField();
    OX_ASSERT(bits && (bits->GetFlags() & CFF_BITFIELD));
    if (!bits || !(bits->GetFlags() & CFF_BITFIELD) || bits->m_BitUsageVTBLIndex > 3)
    {
        return false;
    }
    uint8_t& counter = m_BitUsage[bits->m_BitUsageVTBLIndex];
    std::shared_ptr<CTypeInfo> wordType = bits->GetTypeInfo();
    const uint32_t capacity = wordType ? 8u * wordType->GetSize() : 0u;
    if (counter == 0xFF || counter >= capacity)
    {
        CRTTISystem::ReportError("No free bit in the flags word %s of class %s for field %s",
                                 bits->GetFullName().c_str(), GetName().c_str(), field.GetFullName().c_str());
        return false;
    }
    field.m_FlagMask = 1u << counter;
    ++counter;
    return true;
}

// --- Functions ----------------------------------------------------------------

std::shared_ptr<CFunctionDef> CClassTypeInfo::AddFunction(const std::shared_ptr<CFunctionDef>& function)
{
    std::shared_ptr<CClassTypeInfo> self = GetSharedClass();
    if (!function || !function->InitDef(self))
    {
        OX_ASSERT(false && "FunctionDef init failed!");
        return nullptr;
    }
    return EnterFunction(function);
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::EnterFunction(const std::shared_ptr<CFunctionDef>& function)
{
    std::shared_ptr<CClassTypeInfo> self = GetSharedClass();
    if (!function || !function->IsInitialized() || rtti::TNameMap<int>::IsReserved(function->GetName()) ||
        !TakeUniqueId(g_NextFunctionId, function->m_UniqueID))
    {
        OX_ASSERT(false && "FunctionDef init failed!");
        return nullptr;
    }
    if (function->IsStatic())
    {
        OX_ASSERT(function->GetScopeClassUnsafe() == nullptr);
        function->m_pScopeClass = self;
        function->m_pScopeClassUnsafe = this;
    }
    m_Members->AddOwnFunction(function);
    return function;
}

void CClassTypeInfo::RebuildFunctions(const std::vector<std::shared_ptr<CFunctionDef>>& own)
{
    SMembers& m = *m_Members;
    m.ClearFunctions();
    if (std::shared_ptr<CClassTypeInfo> super = GetSuper())
    {
        m.InheritFunctions(*super->m_Members);
    }
    for (const auto& function : own)
    {
        if (!function)
            continue;
        function->m_pNextOverload.reset();
        m.AddOwnFunction(function);
    }
}

size_t CClassTypeInfo::GetFunctionsCount() const
{
    return ListSize(m_Members->m_FunctionTable);
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::GetFunction(size_t index) const
{
    const auto& table = m_Members->m_FunctionTable;
    return table ? table->At(index) : nullptr;
}

size_t CClassTypeInfo::GetOwnFunctionsCount() const
{
    return m_Members->m_LocalFunctions.size();
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::GetOwnFunction(size_t index) const
{
    return index < m_Members->m_LocalFunctions.size() ? m_Members->m_LocalFunctions[index] : nullptr;
}

namespace
{
// Walks the overload chain from the latest declaration: first the identical
// (interned) type, then the first compatible one. requestLeft says on which
// side of the compatibility test the requested type stands.
std::shared_ptr<CFunctionDef> FindOverload(const std::shared_ptr<CFunctionDef>& latest,
                                           const std::shared_ptr<CFunctionType>& type, bool identical,
                                           bool requestLeft)
{
    if (!latest || !type)
    {
        return latest;
    }
    // Bounded walk: the chain only links functions of one class tree.
    size_t guard = 0;
    for (std::shared_ptr<CFunctionDef> f = latest; f && guard < 4096; f = f->GetNextOverload(), ++guard)
    {
        const std::shared_ptr<CFunctionType> own = f->GetType();
        if (identical ? own == type : (own && own->IsEqual(type)))
            return f;
    }
    guard = 0;
    for (std::shared_ptr<CFunctionDef> f = latest; f && guard < 4096; f = f->GetNextOverload(), ++guard)
    {
        const std::shared_ptr<CFunctionType> own = f->GetType();
        if (!own)
            continue;
        if (requestLeft ? type->IsCompatible(own) : own->IsCompatible(type))
            return f;
    }
    return nullptr;
}
} // namespace

std::shared_ptr<CFunctionDef> CClassTypeInfo::FindFunction(std::string_view name,
                                                           const std::shared_ptr<CFunctionType>& type) const
{
    const auto* found = m_Members->FindFunction(name);
    if (!found)
    {
        return nullptr;
    }
    return FindOverload(*found, type, true, true);
}

std::shared_ptr<CFunctionDef>
CClassTypeInfo::FindOwnFunction(std::string_view name, const std::shared_ptr<CFunctionType>& type) const
{
    const auto* found = m_Members->m_LocalFunctionMap.Find(name);
    if (!found)
    {
        return nullptr;
    }
    return FindOverload(*found, type, false, false);
}

std::shared_ptr<CFunctionDef>
CClassTypeInfo::FindFunctionByDecoratedName(std::string_view decoratedName) const
{
    const auto& table = m_Members->m_FunctionTable;
    const auto* found = table ? table->m_ByDecoratedName.Find(decoratedName) : nullptr;
    return found ? *found : nullptr;
}

// --- Trigger definitions ------------------------------------------------------

std::shared_ptr<CTriggerDef> CClassTypeInfo::AddTriggerDef(const std::shared_ptr<CTriggerDef>& trigger)
{
    std::shared_ptr<CClassTypeInfo> self = GetSharedClass();
    if (!trigger || rtti::TNameMap<int>::IsReserved(trigger->GetName()) || !trigger->Init(self) ||
        !TakeUniqueId(g_NextTriggerId, trigger->m_UniqueID))
    {
        OX_ASSERT(false && "Trigger init failed!");
        return nullptr;
    }
    trigger->m_pScopeClass = self;
    trigger->m_pScopeClassUnsafe = this;
    SMembers& m = *m_Members;
    TMemberList<CTriggerDef>& triggers = OwnTable(m.m_Triggers);
    triggers.Add(trigger->GetName(), trigger);
    m.m_LocalTriggers.push_back(trigger);
    m.m_LocalTriggerMap.Set(trigger->GetName(), trigger);
    return trigger;
}

size_t CClassTypeInfo::GetTriggerDefsCount() const
{
    return ListSize(m_Members->m_Triggers);
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::GetTriggerDef(size_t index) const
{
    const auto& triggers = m_Members->m_Triggers;
    return triggers ? triggers->At(index) : nullptr;
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::FindTriggerDef(std::string_view name) const
{
    const auto& triggers = m_Members->m_Triggers;
    return triggers ? triggers->Find(name) : nullptr;
}

// --- Script events ------------------------------------------------------------

bool CClassTypeInfo::AddScriptEventDef(CScriptEventDefSpawner& spawner)
{
    std::shared_ptr<CScriptEventDef> event = spawner.Spawn();
    if (!event || rtti::TNameMap<int>::IsReserved(event->GetName()))
    {
        OX_ASSERT(false && "Failed to spawn script event def!");
        return false;
    }
    SMembers& m = *m_Members;
    event->m_PathHash = GenerateRTTIPathHash("CScriptEventDef", GetName(), event->GetName());
    event->m_GUID = GuidFromPathHash(event->m_PathHash);
    event->m_pScopeClass = GetSharedClass();
    event->m_pScopeClassUnsafe = this;
    TMemberList<CScriptEventDef>& events = OwnTable(m.m_Events);
    event->m_Index = static_cast<uint16_t>(events.Size());
    events.Add(event->GetName(), event);
    m.m_LocalEvents.push_back(event);
    m.m_LocalEventMap.Set(event->GetName(), event);
    return true;
}

size_t CClassTypeInfo::GetScriptEventsCount() const
{
    return ListSize(m_Members->m_Events);
}

std::shared_ptr<CScriptEventDef> CClassTypeInfo::GetScriptEvent(size_t index) const
{
    const auto& events = m_Members->m_Events;
    return events ? events->At(index) : nullptr;
}

std::shared_ptr<CScriptEventDef> CClassTypeInfo::FindScriptEvent(std::string_view name) const
{
    const auto& events = m_Members->m_Events;
    return events ? events->Find(name) : nullptr;
}

uint32_t CClassTypeInfo::GetFieldIdCount()
{
    return std::min<uint32_t>(g_NextFieldId.load(), 0xFFFF);
}

uint32_t CClassTypeInfo::GetFunctionIdCount()
{
    return std::min<uint32_t>(g_NextFunctionId.load(), 0xFFFF);
}

uint32_t CClassTypeInfo::GetTriggerIdCount()
{
    return std::min<uint32_t>(g_NextTriggerId.load(), 0xFFFF);
}

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetSubClass(size_t index) const
{
    CTypeInfo* child = m_pFirstChild;
    for (size_t i = 0; child && i < index; ++i)
    {
        child = child->GetNextSibling();
    }
    if (!child || !child->IsClass())
    {
        return nullptr;
    }
    return std::static_pointer_cast<CClassTypeInfo>(child->GetSharedThis());
}
} // namespace ox
