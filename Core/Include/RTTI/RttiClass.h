#pragma once

// The base of every reflected object: an identity, a weak pointer to itself,
// a link to its class description, a word of boolean flag fields, a state
// flags word and the list of its run-time triggers. On top of these it offers,
// once for all classes, property access by name, function and trigger
// enumeration, trigger creation, firing, connection and disconnection, calls
// by name, and a log dump.

#include "FunctionInfo/TriggersList.h"
#include "SchemaAndProperty/Schema.h"
#include "Utilities/VellGuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CTypeInfo;
class CClassTypeInfo;
class CClassField;
class CFunctionDef;
class CFunctionType;
class CTrigger;
class CTriggerDef;
class CGameSaver;
class CGameLoader;
class CGameTextSaver;
class IXMLNode;
class IProperty;
class IStreamReader;
class IStreamWriter;
struct VellGuidIdentityLess;

// Kind and state bits of the state flags word.
enum EObjectStateFlags : uint32_t
{
    OSF_ALIVE = 0x1,
    OSF_HIDDEN = 0x2,
    OSF_NOT_SAVED = 0x4,
    OSF_LOADED_FROM_XML = 0x10,
    OSF_COMPONENT = 0x10000,
    OSF_OBJECT_2D = 0x20000,
    OSF_VISIBLE_OBJECT = 0x40000,
    OSF_WIDGET = 0x80000,
};

// What loaders hand to every object they load: the counter word that the
// loading hierarchy stamps into the GUIDs it resolves, the replacer of
// GUIDs that were already taken, and for XML the chooser of a multi-valued
// property's group (the list of groups in document order -> index or -1).
struct SLoadContext
{
    uint32_t m_CounterWord = 0;
    const std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>* m_GuidReplacer = nullptr;
    std::function<int(const std::vector<std::string_view>&)> m_GroupChooser;

    // The GUID as this load sees it: replaced when the replacer holds it, with
    // the load's counter word.
    VELL_GUID Resolve(const VELL_GUID& stored) const;
};

// Results of firing a trigger.
enum ETriggerResult : int
{
    TR_CALLED = 1,           // at least one connection was called
    TR_NOT_CALLED = 2,       // none was
    TR_NO_TRIGGER = 3,       // the object has no trigger of that name
    TR_TOO_FEW_ARGUMENTS = 4 // fewer arguments than the signature takes
};

// The hierarchy part of the object interfaces (parent, children, graphics,
// updates) is declared by CHierarchyObject itself.
class CRttiClass : public ISchema
{
public:
    using Super = void;

    CRttiClass();
    virtual ~CRttiClass();
    CRttiClass(const CRttiClass&) = delete;
    CRttiClass& operator=(const CRttiClass&) = delete;

    // The class. Every reflected class overrides the two static-description
    // getters (RttiCommon.h); an object created through its description also
    // holds that description, which wins (script classes).
    static std::shared_ptr<CClassTypeInfo> GetStaticTypeInfo();
    static CClassTypeInfo* GetStaticTypeInfoRaw();
    virtual std::shared_ptr<CClassTypeInfo> GetStaticTypeInfoShared() const;
    virtual CClassTypeInfo* GetStaticTypeInfoVirtual() const;
    static CRttiClass* ConstructOnMem(void* memory, size_t bytes);
    static bool DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type);

    std::shared_ptr<CClassTypeInfo> GetTypeInfo() const override;
    CClassTypeInfo* GetTypeInfoRaw() const;
    const char* GetClassName() const override;
    // The class test against a class description (false for null).
    bool IsType(const CTypeInfo* type) const;
    bool IsType(const std::shared_ptr<const CClassTypeInfo>& type) const;

    std::shared_ptr<CRttiClass> GetSelf() const { return m_pSelf.lock(); }
    const std::weak_ptr<CRttiClass>& GetWeakSelf() const { return m_pSelf; }
    void SetSelf(const std::shared_ptr<CRttiClass>& self) { m_pSelf = self; }
    const VELL_GUID& GetGUID() const { return m_GUID; }
    void SetGUID(const VELL_GUID& guid) { m_GUID = guid; }
    const std::string& GetName() const override;
    // Sets the name with no check (objects created with their stored name).
    virtual void AssignName(std::string_view name);

    uint32_t GetBoolFields() const { return m_BoolFields; }
    uint32_t& BoolFields() { return m_BoolFields; }
    uint32_t GetStateFlags() const { return m_StateFlags; }
    bool IsAlive() const { return (m_StateFlags & OSF_ALIVE) != 0; }
    bool IsHidden() const { return (m_StateFlags & OSF_HIDDEN) != 0; }
    void SetHidden(bool hidden);
    bool IsLeftOutOfSave() const { return (m_StateFlags & OSF_NOT_SAVED) != 0; }

    // Properties by field.
    size_t GetPropertyCount() const override;
    std::shared_ptr<CClassField> GetPropertyField(size_t index) const;
    std::shared_ptr<CClassField> FindPropertyField(std::string_view group, std::string_view name) const;
    bool HasPropertyGroup(std::string_view group) const override;
    // The text form of a property; false when the class has no such field.
    bool GetPropertyText(std::string_view group, std::string_view name, std::string& out) const;
    // Sets a property from its text form; word is the counter word that
    // object references take.
    bool SetPropertyText(std::string_view group, std::string_view name, const std::string& text,
                         uint32_t word = 0);
    // Typed getters through the property's variant; false when the field is
    // missing or its value does not convert.
    bool GetIntProperty(std::string_view group, std::string_view name, int& out) const;
    bool GetDoubleProperty(std::string_view group, std::string_view name, double& out) const;
    bool GetStringProperty(std::string_view group, std::string_view name, std::string& out) const;
    bool GetGuidProperty(std::string_view group, std::string_view name, VELL_GUID& out) const;
    // Property views over this object (SchemaAndProperty/Property.h); empty
    // for a field the class does not have.
    std::shared_ptr<IProperty> GetProperty(size_t index) override;
    std::shared_ptr<IProperty> GetProperty(std::string_view group, std::string_view name) override;
    // The editor kind of the field at that index; 0 past the end.
    uint32_t GetPropertyType(size_t index) const override;
    // Views kept by the object exist only in an editor build.
    IProperty* GetPropertyRaw(size_t index) override;
    std::shared_ptr<IProperty> GetProperty(const std::shared_ptr<CClassField>& field);
    // Told when an edit through a property view changed a field.
    virtual void OnPropertyChange(const CClassField& field);

    // Functions and trigger definitions of the class.
    size_t GetFunctionsCount() const override;
    std::shared_ptr<CFunctionDef> GetFunctionAt(size_t index) const override;
    size_t GetTriggerDefsCount() const override;
    std::shared_ptr<CTriggerDef> GetTriggerDefAt(size_t index) const override;
    // Appends the names of the class's functions of exactly that type; true
    // when the list is not empty afterwards.
    bool ListFunctionsByType(const std::shared_ptr<CFunctionType>& type,
                             std::vector<std::string>& names) const;
    bool ListTriggerDefsForFunction(const CFunctionDef& function, std::vector<std::string>& names) const;
    // Calls a console-admitted function by name with text arguments.
    bool CallFunction(std::string_view name, const std::vector<std::string>& arguments,
                      std::string* result) override;

    // Run-time triggers.
    CTriggersList& GetTriggers() { return m_Triggers; }
    size_t GetTriggersCount() const { return m_Triggers.GetTriggerCount(); }
    std::shared_ptr<CTrigger> GetTriggerAt(size_t index) const { return m_Triggers.GetTrigger(index); }
    std::shared_ptr<CTrigger> FindTrigger(const std::shared_ptr<CTriggerDef>& definition) const;
    std::shared_ptr<CTrigger> FindTrigger(std::string_view name) const;
    std::shared_ptr<CTrigger> FindTrigger(std::string_view name,
                                          const std::shared_ptr<CFunctionType>& type) const;
    std::shared_ptr<CTrigger> GetOrCreateTrigger(const std::shared_ptr<CTriggerDef>& definition);
    std::shared_ptr<CTrigger> GetOrCreateTrigger(std::string_view name);
    std::shared_ptr<CTrigger> GetOrCreateTrigger(std::string_view name,
                                                 const std::shared_ptr<CFunctionType>& type);
    // Fires without arguments: the ETriggerResult.
    int FireTrigger(std::string_view name);
    int FireTrigger(const std::shared_ptr<CTriggerDef>& definition);
    // Connection with or without error reports.
    bool ConnectTriggerTo(std::string_view triggerName, const std::shared_ptr<CRttiClass>& target,
                          std::string_view functionName, bool report = true);
    bool ConnectTriggerTo(const std::shared_ptr<CTriggerDef>& definition,
                          const std::shared_ptr<CRttiClass>& target, std::string_view functionName,
                          bool report = true);
    bool ConnectUniqueTriggerTo(std::string_view triggerName, const std::shared_ptr<CRttiClass>& target,
                                std::string_view functionName, bool report = true);
    bool ConnectUniqueTriggerTo(const std::shared_ptr<CTriggerDef>& definition,
                                const std::shared_ptr<CRttiClass>& target, std::string_view functionName,
                                bool report = true);
    bool DisconnectTriggerFrom(std::string_view triggerName, const std::shared_ptr<CRttiClass>& target,
                               std::string_view functionName);
    bool DisconnectTriggerFrom(const std::shared_ptr<CTriggerDef>& definition,
                               const std::shared_ptr<CRttiClass>& target, std::string_view functionName);
    bool RemoveTrigger(std::string_view name);
    bool RemoveTrigger(const std::shared_ptr<CTriggerDef>& definition);
    // Removes every connection matching all given criteria (an empty name, a
    // null target or filter is not applied); triggers stay in the list.
    bool DisconnectTriggers(const std::shared_ptr<CTriggerDef>& definition, std::string_view functionName,
                            const CRttiClass* target, bool (*filter)(const CFunctionDef&) = nullptr);

    // The declared field that now takes a stored property the class no longer
    // declares; empty in the base. Setting replaceWhole makes the text replace a
    // vector field's whole value instead of being appended as one element.
    virtual std::shared_ptr<CClassField> GetNullObject(std::string_view name, std::string_view group,
                                                       bool& replaceWhole);
    // A stored XML property that neither the class nor GetNullObject knows;
    // ignored in the base.
    virtual int LoadMissingField(std::string_view name, std::string_view group, const std::string& value);

    // Saving and loading the object's fields, bool-fields word, trigger
    // connections and custom data. Fields equal to the class's default object
    // are left out unless they carry flag 0x2000.
    // The binary chunked form (one class chunk).
    virtual bool Save(CGameSaver& saver);
    virtual bool Load(CGameLoader& loader, const SLoadContext& context);
    // The direct stream form (one self-describing record); bytes receives the
    // record's length.
    virtual bool Save(IStreamWriter& writer, uint32_t& bytes);
    virtual bool Load(IStreamReader& reader, const SLoadContext& context, uint32_t& bytes);
    // The XML form, into and from the object's "SCHEMA" element; saver may be
    // null (no dictionary is gathered then).
    virtual bool Save(IXMLNode& node, CGameTextSaver* saver);
    virtual bool Load(IXMLNode& node, const SLoadContext& context);
    // One field record of the chunked form.
    bool SaveField(CGameSaver& saver, CClassField& field);
    bool LoadField(CGameLoader& loader);
    // The fields of the class that a save writes: the stored ones that differ
    // from the default object or must always be saved.
    std::vector<CClassField*> CollectFieldsToSave(bool binary) const;
    // The same into a list the caller keeps (cleared first).
    void CollectFieldsToSave(bool binary, std::vector<CClassField*>& fields) const;

    // Custom data: a class that has some overrides all three.
    virtual bool HasCustomData(bool binary) const;
    virtual bool SaveCustomData(IStreamWriter& writer);
    virtual bool LoadCustomData(IStreamReader& reader, const SLoadContext& context);
    // Versioned blocks inside custom data: u32 data size, u32 version, then
    // the data. The writing form writes the header with a size placeholder
    // and answers the block's position; closing checks that exactly dataSize
    // bytes followed and patches the size (false when they did not). The
    // reading form answers the data size and leaves the reader at the data;
    // a block of another version, a header cut short or a size that runs past
    // the data (or past end, the enclosing block's end position) leaves the
    // reader where it was and answers 0.
    static uint32_t OpenCustomDataChunk(uint32_t version, IStreamWriter& writer);
    static bool CloseCustomDataChunk(uint32_t position, uint32_t dataSize, IStreamWriter& writer);
    static uint32_t OpenCustomDataChunk(uint32_t expectedVersion, IStreamReader& reader,
                                        uint32_t end = UINT32_MAX);

    // Class hot reload: the object that now stands for this one as an object
    // of the new class (this object when it already is of it); empty when the
    // object cannot be handed over, which the base answers. Hierarchy objects
    // are replaced by their hierarchy.
    virtual std::shared_ptr<CRttiClass> HotReload(const std::shared_ptr<CClassTypeInfo>& newClass);
    // After script classes were registered again, every live object that
    // reports itself ready refreshes itself (the visual-script classes rebuild
    // themselves there); nothing to do in the base.
    virtual bool IsReadyForRefresh() const;
    virtual void RefreshAfterReload();

    // Logs the object's identity, class and flags.
    virtual void log(const char* text);
    void log() { log(""); }

    // The link to the description that created the object.
    struct STypeInfoWrapper
    {
        std::shared_ptr<CClassTypeInfo> m_pTypeInfo;
        void OnDestructor(CRttiClass& owner);
    };
    STypeInfoWrapper m_TypeInfoWrapper;

    // True while a class description builds its default object.
    static bool IsCreatingDefaultObject();

protected:
    std::weak_ptr<CRttiClass> m_pSelf;
    VELL_GUID m_GUID;
    uint32_t m_BoolFields = 0;
    uint32_t m_StateFlags = 0;
    CTriggersList m_Triggers;
};

// The class test as a cast: the object when it is of class T, else null.
template <class T> T* ostra_dynamic_cast(CRttiClass* object)
{
    return object && object->IsType(T::GetStaticTypeInfoRaw()) ? static_cast<T*>(object) : nullptr;
}
template <class T> const T* ostra_dynamic_cast(const CRttiClass* object)
{
    return object && object->IsType(T::GetStaticTypeInfoRaw()) ? static_cast<const T*>(object) : nullptr;
}
template <class T> std::shared_ptr<T> ostra_dynamic_cast(const std::shared_ptr<CRttiClass>& object)
{
    return object && object->IsType(T::GetStaticTypeInfoRaw()) ? std::static_pointer_cast<T>(object)
                                                               : nullptr;
}
} // namespace ox
