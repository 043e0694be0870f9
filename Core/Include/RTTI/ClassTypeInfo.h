#pragma once

// The description of one reflected class: name, super class, size and
// alignment, how to construct an instance, its default object, its fields,
// functions, trigger definitions and script events, its class flags and its
// instance counters. Built once per class during static start-up (see
// RttiCommon.h for the declaration macros), registered by the registry and
// completed by PostInit, which inherits the super class's members and runs
// the class's declaration callback.

#include "RTTI/TypeInfo.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CClassField;
class CFunctionDef;
class CFunctionType;
class CTriggerDef;
class CScriptEventDef;
class CScriptEventDefSpawner;
class CRttiClass;
struct VELL_GUID;

// Class flags with an effect in the reflection itself.
enum EClassFlags : uint32_t
{
    CF_NO_INSTANCES = 0x1,
    CF_FIELDS_AS_LIST = 0x2, // also sets CF_FIELDS_FLAG_0x20
    CF_HIDDEN_IN_LISTS = 0x4,
    CF_FIELDS_FLAG_0x20 = 0x80,
    CF_DEPRECATED = 0x100,
    CF_EXPERIMENTAL = 0x200,
    CF_SCRIPT_CLASS = 0x1000,
    CF_SCRIPTABLE_PAIR = 0x3000,
    CF_NOT_SCRIPTABLE = 0x4000,
    CF_INHERITED_MASK = 0x362,
};

// The static record each reflected class defines.
struct SClassTypeInfoDesc
{
    uint32_t m_Size = 0;
    uint16_t m_Alignment = 0;
    CRttiClass* (*m_pConstructFunction)(void* memory, size_t bytes) = nullptr;
    bool (*m_pDeclareFunction)(const std::shared_ptr<CClassTypeInfo>& type) = nullptr;
    std::shared_ptr<CClassTypeInfo> (*m_pGetSuperFun)() = nullptr;
    CRttiClass* (*m_pCreateDefaultFunction)() = nullptr;
    CScriptEventDefSpawner* const* m_ppScriptEventsList = nullptr;
    uint32_t m_ClassFlags = 0;
};

class CClassTypeInfo : public CTypeInfo
{
public:
    CClassTypeInfo(const STypeKey& key, const SClassTypeInfoDesc& desc);
    ~CClassTypeInfo() override;

    bool InitExternLinks() override;
    bool PostInit() override;
    void Reset() override;
    void SetExpired() override;
    void ClearExpired() override;

    // Instances. Storage comes from the aligned allocator; shared instances
    // are freed by a deleter that runs the virtual destructor.
    virtual CRttiClass* CreateInstanceRaw();
    // An instance held by a shared pointer with its self pointer, GUID and
    // name set; empty when the class cannot be created.
    virtual std::shared_ptr<CRttiClass> CreateInstance(const VELL_GUID& guid, const std::string& name);
    // Constructs an instance in the given memory; null when it is too small.
    virtual CRttiClass* ConstructInstance(void* memory, size_t bytes);
    // Developer check of the constructor against the default object.
    virtual bool CheckDefaults(void* memory, size_t bytes);
    virtual bool ScriptPostInit();
    virtual bool InitInstance(CRttiClass& object);
    virtual void OnInstanceDestroyed(CRttiClass& object);

    // Script events: whether the class implements the event for the object
    // (or, on the owner's side, for one of its components) and the call of
    // its handler with the arguments' text forms. Native classes answer false.
    virtual bool IsEventImplemented(const CScriptEventDef& event, const CRttiClass& object) const;
    virtual bool CallEvent(const CScriptEventDef& event, CRttiClass& object, const char* const* arguments,
                           uint32_t count);
    virtual bool IsEventImplementedFor(const CScriptEventDef& event, const CRttiClass& owner,
                                       const CRttiClass& component) const;
    virtual bool CallEventFor(const CScriptEventDef& event, CRttiClass& owner, CRttiClass& component,
                              const char* const* arguments, uint32_t count);

    std::shared_ptr<CClassTypeInfo> GetSharedClass() const;
    CRttiClass* GetDefaultObject() const { return m_pDefaultObject; }
    uint32_t GetClassFlags() const { return m_ClassFlags; }
    bool HasClassFlags(uint32_t flags) const { return (m_ClassFlags & flags) != 0; }
    uint32_t GetCreatedCount() const { return m_CreatedCount.load(); }
    // Live instances, the default object not counted.
    uint32_t GetInstancesCount() const;
    uint16_t GetScriptClassCount() const { return m_ScriptClassCount; }
    const std::string& GetAliasName() const { return m_AliasName; }
    void SetAliasName(const std::string& alias) { m_AliasName = alias; }
    const std::string& GetClassDescription() const { return m_Description; }
    void SetClassDescription(const std::string& text) { m_Description = text; }
    // The category given to fields added without one; a declaration callback
    // opens it before a group of fields and closes it with the empty text.
    static void SetDefaultCategory(const std::string& category);
    static const std::string& GetDefaultCategory();

    // Fields: all (inherited first, an index is equal in every subclass),
    // own, and the stored ones (all fields without flag 0x1000).
    std::shared_ptr<CClassField> AddField(const std::shared_ptr<CClassField>& field);
    size_t GetFieldsCount() const;
    const std::shared_ptr<CClassField>& GetField(size_t index) const; // empty when out of range
    const std::vector<std::shared_ptr<CClassField>>& GetFields() const;
    const std::vector<std::shared_ptr<CClassField>>& GetLocalFields() const;
    const std::vector<std::shared_ptr<CClassField>>& GetStoredFields() const;
    // By group and name (key "Group.Name", or the name alone without group).
    std::shared_ptr<CClassField> FindMemberByName(std::string_view group, std::string_view name) const;
    CClassField* FindFieldRaw(std::string_view key) const;
    std::shared_ptr<CClassField> FindLocalField(std::string_view key) const;
    // Whether the field is one of this class's fields, its own or inherited
    // (script fields included). Loaders apply a field to an object only when
    // its class has it: a field of another class would write outside it.
    bool HasField(const CClassField& field) const;
    bool AssignBitVTBL(CClassField& field);
    bool AssignBitMask(CClassField& field);

    // Functions: all visible (own and inherited), own, by decorated name.
    std::shared_ptr<CFunctionDef> AddFunction(const std::shared_ptr<CFunctionDef>& function);
    size_t GetFunctionsCount() const;
    std::shared_ptr<CFunctionDef> GetFunction(size_t index) const;
    size_t GetOwnFunctionsCount() const;
    std::shared_ptr<CFunctionDef> GetOwnFunction(size_t index) const;
    // By name; with a type, the overload of that signature, else the first
    // compatible one.
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name,
                                               const std::shared_ptr<CFunctionType>& type = nullptr) const;
    std::shared_ptr<CFunctionDef> FindOwnFunction(std::string_view name,
                                                  const std::shared_ptr<CFunctionType>& type = nullptr) const;
    std::shared_ptr<CFunctionDef> FindFunctionByDecoratedName(std::string_view decoratedName) const;

    // Trigger definitions.
    std::shared_ptr<CTriggerDef> AddTriggerDef(const std::shared_ptr<CTriggerDef>& trigger);
    size_t GetTriggerDefsCount() const;
    std::shared_ptr<CTriggerDef> GetTriggerDef(size_t index) const;
    std::shared_ptr<CTriggerDef> FindTriggerDef(std::string_view name) const;

    // Script events.
    bool AddScriptEventDef(CScriptEventDefSpawner& spawner);
    size_t GetScriptEventsCount() const;
    std::shared_ptr<CScriptEventDef> GetScriptEvent(size_t index) const;
    std::shared_ptr<CScriptEventDef> FindScriptEvent(std::string_view name) const;

    // How many ids of each member kind the process gave out: ids stay below.
    static uint32_t GetFieldIdCount();
    static uint32_t GetFunctionIdCount();
    static uint32_t GetTriggerIdCount();

    // The n-th direct subclass (registration order reversed); empty past the end.
    std::shared_ptr<CClassTypeInfo> GetSubClass(size_t index) const;

protected:
    // Storage and construction of one instance without the class checks of
    // CreateInstanceRaw; null when the memory or the constructor fails.
    CRttiClass* AllocateInstance();
    // Enters an initialised function into the function lists and maps (the
    // second half of AddFunction).
    std::shared_ptr<CFunctionDef> EnterFunction(const std::shared_ptr<CFunctionDef>& function);
    // Rebuilds the function lists and maps: the super class's, then `own` in order.
    void RebuildFunctions(const std::vector<std::shared_ptr<CFunctionDef>>& own);
    using ConstructFunction = CRttiClass* (*)(void* memory, size_t bytes);
    static ConstructFunction ConstructFunctionOf(const CClassTypeInfo& type)
    {
        return type.m_pConstructFunction;
    }

private:
    bool CreateDefaultObject();
    void CountInstance();

protected:
    struct SMembers;
    bool (*m_pDeclareFunction)(const std::shared_ptr<CClassTypeInfo>&) = nullptr;
    std::shared_ptr<CClassTypeInfo> (*m_pGetSuperFun)() = nullptr;
    CRttiClass* (*m_pConstructFunction)(void*, size_t) = nullptr;
    CRttiClass* (*m_pCreateDefaultFunction)() = nullptr;
    CScriptEventDefSpawner* const* m_ppScriptEventsList = nullptr;
    uint32_t m_ClassFlags = 0;
    CRttiClass* m_pDefaultObject = nullptr;
    std::unique_ptr<SMembers> m_Members;
    std::string m_AliasName;
    std::string m_Description;
    // Objects are created and destroyed on loader threads too.
    std::atomic<uint32_t> m_CreatedCount{0};
    std::atomic<uint32_t> m_InstancesCount{0};
    uint16_t m_ScriptClassCount = 0;
    uint8_t m_BitUsage[4] = {0xFF, 0xFF, 0xFF, 0xFF};

private:
    friend class CRTTISystem;
};

// Allocates a class description, holds it in a shared pointer and sets its
// self pointer; the description is on the init list afterwards.
std::shared_ptr<CClassTypeInfo> MakeClassTypeInfo(const STypeKey& key, const SClassTypeInfoDesc& desc);
} // namespace ox
