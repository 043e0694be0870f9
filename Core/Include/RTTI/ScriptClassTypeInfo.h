#pragma once

// The description of a class defined by a visual script. It is built from a
// declaration (ScriptClassDesc.h) on top of a native or script super class and
// adds script fields, script functions, implementations of script events (the
// class's own and those of its default components) and declared script events.
//
// An instance is an instance of the native base class followed by the script
// data block that holds the script fields' values: the native part is built
// by the native class's in-place constructor, the block is zero-filled, every
// script field is constructed in it and takes its default. Event
// implementations and script functions share one slot table (the "VTBL"):
// an event's implementation sits at the event's index, script functions take
// the slots after the class's events; subclasses inherit the table.
//
// Registered through CRTTISystem::_RegisterScriptClasses, which also replaces
// the descriptions on a hot reload.

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/ScriptClassDesc.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CScriptFunctionDef;

class CScriptClassTypeInfo final : public CClassTypeInfo
{
public:
    // One script field: its descriptor and slot.
    struct SScriptField
    {
        std::shared_ptr<CClassField> m_Field;
        uint16_t m_Alignment = 1;
        uint16_t m_Size = 0;
        // A single value of a value type (not a vector, not a reference).
        bool m_SingleValue = false;
        // A value type whose declaration gives a default text.
        bool m_HasDefault = false;
        // A single reference to a component class with field flag 0x100.
        bool m_IsComponent = false;
        std::string m_DefaultText;
        // The declared editor step of float and double fields.
        float m_Step = 0.0f;
    };

    // The implementations of the events of one default component.
    struct SComponentEvents
    {
        std::weak_ptr<CClassField> m_Field;
        std::weak_ptr<CClassTypeInfo> m_ComponentClass;
        // Declared by this class.
        std::vector<std::shared_ptr<CScriptFunctionDef>> m_Own;
        // By the component class's event index, inherited ones included.
        std::vector<std::shared_ptr<CScriptFunctionDef>> m_Table;
    };

    // A description of the declaration (taken over), held by a shared pointer
    // with its self pointer set; not on the init list. Empty without a
    // declaration.
    static std::shared_ptr<CScriptClassTypeInfo> Create(std::unique_ptr<SScriptClassDesc> declaration);
    ~CScriptClassTypeInfo() override;

    // The super class is looked up by the declared name.
    bool InitExternLinks() override;
    bool DependsOn(const CTypeInfo& type) const override;
    bool PrepareToInit() override;
    void Reset() override;
    CRttiClass* CreateInstanceRaw() override;
    bool ScriptPostInit() override;
    bool InitInstance(CRttiClass& object) override;
    void OnInstanceDestroyed(CRttiClass& object) override;
    bool IsEventImplemented(const CScriptEventDef& event, const CRttiClass& object) const override;
    bool CallEvent(const CScriptEventDef& event, CRttiClass& object, const char* const* arguments,
                   uint32_t count) override;
    bool IsEventImplementedFor(const CScriptEventDef& event, const CRttiClass& owner,
                               const CRttiClass& component) const override;
    bool CallEventFor(const CScriptEventDef& event, CRttiClass& owner, CRttiClass& component,
                      const char* const* arguments, uint32_t count) override;

    const SScriptClassDesc& GetDeclaration() const { return *m_Declaration; }
    uint64_t GetChangeStamp() const { return m_Declaration->m_ChangeStamp; }
    // The block of script fields: where it starts in an instance, its size
    // (inherited fields included).
    uint32_t GetScriptDataOffset() const { return m_ScriptDataOffset; }
    uint32_t GetScriptDataSize() const { return m_ScriptDataSize; }
    std::shared_ptr<CClassTypeInfo> GetNativeBase() const { return m_NativeBase.lock(); }
    // All script fields (inherited first) and this class's own.
    const std::vector<SScriptField>& GetScriptFields() const { return m_ScriptFields; }
    const std::vector<SScriptField>& GetOwnScriptFields() const { return m_OwnScriptFields; }

    // ---- Functions and event implementations ---------------------------------
    // Each answers the added definition (an event implemented twice with the
    // same implementation GUID answers the first one) or empty, then rebuilds
    // the tables of the script subclasses.
    std::shared_ptr<CScriptFunctionDef>
    AddScriptFunction(const std::shared_ptr<CScriptFunctionDef>& function);
    std::shared_ptr<CScriptFunctionDef>
    AddScriptEventImplementation(std::string_view eventName,
                                 const std::shared_ptr<CScriptFunctionDef>& function);
    std::shared_ptr<CScriptFunctionDef>
    AddComponentEventImpl(const CClassField& componentField,
                          const std::shared_ptr<CScriptFunctionDef>& function);
    // True when the definition was the current one and is gone now.
    bool RemoveEventImplementation(const std::shared_ptr<CScriptFunctionDef>& function);
    bool RemoveComponentEventImpl(const CClassField& componentField,
                                  const std::shared_ptr<CScriptFunctionDef>& function);
    bool RemoveScriptFunction(const std::shared_ptr<CScriptFunctionDef>& function);
    // Rebuild the tables from the super class's and this class's own entries.
    void RecreateScriptFunctionsInfo();
    void RecreateComponentsEvents();

    // ---- Lookups -------------------------------------------------------------
    // The definition in the slot (an event's implementation or a script function).
    std::shared_ptr<CScriptFunctionDef> GetSlot(size_t index) const;
    std::shared_ptr<CScriptFunctionDef> FindScriptFunction(std::string_view name) const;

    // Hot reload: this description takes over the field numbers of the
    // replaced one's fields of the same key and its type id, and gives it its own.
    void TakeOverIdentity(CScriptClassTypeInfo& replaced);

    // Visits the script subclasses of a class depth first (a subclass, then
    // its subclasses, then the next sibling), not below a class that is not
    // a script class.
    static void WalkScriptSubclasses(const CClassTypeInfo& from,
                                     const std::function<void(CScriptClassTypeInfo&)>& visit);

private:
    using Table = std::vector<std::shared_ptr<CScriptFunctionDef>>;

    CScriptClassTypeInfo(const STypeKey& key, const SClassTypeInfoDesc& desc,
                         std::unique_ptr<SScriptClassDesc> declaration);

    std::shared_ptr<CScriptClassTypeInfo> GetScriptSuper() const;
    bool CreateScriptFields(std::vector<SScriptField>& created);
    bool LayOutScriptFields(std::vector<SScriptField>& created);
    bool CreateEventImplementations();
    bool CreateScriptFunctions();
    bool CreateScriptEvents();
    bool CreateScriptDefaultObject();
    void DestroyDefaultObject();
    std::shared_ptr<CScriptFunctionDef>
    DoAddScriptFunction(const std::shared_ptr<CScriptFunctionDef>& function);
    std::shared_ptr<CScriptFunctionDef>
    DoAddEventImplementation(const CScriptEventDef& event,
                             const std::shared_ptr<CScriptFunctionDef>& function, Table& table, Table& own);
    SComponentEvents* FindComponentEventsMutable(const CClassField& componentField);
    const CScriptFunctionDef* FindImplementation(const CScriptEventDef& event, const CRttiClass& owner,
                                                 const CRttiClass& component) const;
    void DestroyFields(CRttiClass& object, size_t count);

    std::unique_ptr<SScriptClassDesc> m_Declaration;
    uint32_t m_ScriptDataSize = 0;
    uint32_t m_ScriptDataAlignment = 1;
    uint32_t m_ScriptDataOffset = 0;
    std::weak_ptr<CClassTypeInfo> m_NativeBase;
    std::vector<SScriptField> m_ScriptFields;
    std::vector<SScriptField> m_OwnScriptFields;
    Table m_OwnEventImpls;
    Table m_OwnScriptFunctions;
    std::map<std::string, std::shared_ptr<CScriptFunctionDef>, std::less<>> m_OwnScriptFunctionMap;
    // Inherited ones included.
    Table m_ScriptFunctions;
    std::map<std::string, std::shared_ptr<CScriptFunctionDef>, std::less<>> m_ScriptFunctionMap;
    Table m_VTBL;
    std::vector<SComponentEvents> m_ComponentEvents;
    // While the default object is built: instances may be made of the class
    // before it is initialised, and the default object's class link does not
    // own the class (the class owns the default object).
    bool m_BuildingDefault = false;
    // From linking the super class until the super chain is registered.
    bool m_Linking = false;
};
} // namespace ox
