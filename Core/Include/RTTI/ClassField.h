#pragma once

// Field descriptors: one declared property of a reflected class: where its
// value lies in an object, of which type it is, its group, name and category,
// its editor attributes, its declaration flags and the largest size of its
// binary form. Every generic access to a property goes through the virtual
// operations below; the typed families are ClassFieldImpl.h's templates.
// Each operation takes the address of an object of the declaring class
// (ignored for static fields).

#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/MemberIdentity.h"
#include "Utilities/VellGuid.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ox
{
class CClassTypeInfo;
class CRttiClass;
class CTypeInfo;
class IValue;
class IVariant;
class CVariant;
class VariantStorage;
class ByteReader;
class ByteWriter;
class IStreamReader;
class IStreamWriter;
class IDropDownList;
struct VellGuidIdentityLess;

using GuidMap = std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>;

// Declaration flags of a field.
enum EClassFieldFlags : uint32_t
{
    CFF_HIDDEN = 0x1,
    CFF_ANGLE = 0x2,
    CFF_FILENAME = 0x4,
    CFF_TEXT = 0x8,
    CFF_TEXT3 = 0x10,
    CFF_0x20 = 0x20,
    CFF_LIST = 0x80,
    CFF_DEFAULT_COMPONENT = 0x100,
    CFF_NO_XML_ASSIGN = 0x400,
    CFF_NO_XML = 0x800,
    CFF_NO_BINARY = 0x1000,
    CFF_DISABLE_SERIALIZE = 0x1C00,
    CFF_ALWAYS_SAVE = 0x2000,
    CFF_BITFIELD = 0x10000,
    CFF_WRAPPED = 0x200000,
    CFF_TRANSFORM = 0x400000,
    CFF_OUTSIDE_OBJECT = 0x1000000,
    CFF_SCRIPT_LISTED = 0x10000000,
    CFF_SCRIPT_READ_ONLY = 0x20000000,
};

// Where the value lies.
enum EFieldStorage : uint8_t
{
    FS_MEMBER = 1, // at object + offset
    FS_LINKED = 2, // the object holds a pointer at + offset; the value lies at pointer + linked offset
    FS_STATIC = 3, // one value for every object
    FS_SCRIPT = 4, // inside a script-class object, constructed and destroyed by the field
};

class CClassField
{
public:
    // A plain descriptor (a list field without a typed value): flags 0x1C00.
    CClassField(const SFieldKey& key, uint8_t storage, uint16_t offset, uint16_t linkedOffset);
    // A static field.
    CClassField(const SFieldKey& key, void* staticValue);
    virtual ~CClassField();
    CClassField(const CClassField&) = delete;
    CClassField& operator=(const CClassField&) = delete;

    virtual bool IsVector() const;
    virtual bool ResetToDefault(void* object);
    virtual bool IsEqualToVariant(const void* object, const CVariant& variant) const;
    virtual bool IsReferenceTo(const void* object, const CRttiClass& target) const;
    virtual bool IsEqualTo(const void* object, const CClassField& field, const void* otherObject) const;
    virtual void* GetValuePtr(void* object) const;
    virtual bool SetValue(void* object, const void* value, uint32_t word);
    virtual void RemapReferences(void* object, const GuidMap& map);
    virtual bool IsValueInitialized(void* object) const;
    virtual bool SetFromVariant(void* object, const CVariant& variant, uint32_t word);
    virtual bool FromStringMapped(void* object, const std::string& text, uint32_t word, const GuidMap& map);
    virtual bool FromString(void* object, const std::string& text, uint32_t word);
    virtual bool BindVariant(void* object, VariantStorage& storage);
    virtual bool ToString(const void* object, std::string& out) const;
    virtual std::shared_ptr<IValue> CreateValue() const;
    virtual uint32_t SetFromBinary(void* object, IStreamReader& reader);
    virtual uint32_t PushBackFromBinary(void* object, IStreamReader& reader);
    virtual uint32_t SaveToBinary(const void* object, IStreamWriter& writer) const;
    // The same binary form read from and written to memory (the binary
    // object files' path). The typed families read and write directly; the
    // default goes through a stream over the same bytes.
    virtual uint32_t SetFromBytes(void* object, ByteReader& reader);
    virtual uint32_t SaveToBytes(const void* object, ByteWriter& writer) const;
    virtual bool InsertEmpty(void* object, uint32_t index);
    virtual bool InsertString(void* object, uint32_t index, const std::string& text, uint32_t word);
    virtual bool Insert(void* object, uint32_t index, const void* element, uint32_t word);
    virtual bool PushBackString(void* object, const std::string& text, uint32_t word);
    virtual bool PushBack(void* object, const void* element, uint32_t word);
    virtual bool SetElementString(void* object, uint32_t index, const std::string& text, uint32_t word);
    virtual bool SetElement(void* object, uint32_t index, const void* element, uint32_t word);
    virtual bool GetElementString(const void* object, uint32_t index, std::string& out) const;
    virtual bool GetElement(const void* object, uint32_t index, void* out) const;
    virtual bool PopBack(void* object);
    virtual bool Resize(void* object, uint32_t count);
    virtual bool Erase(void* object, uint32_t index);
    virtual bool MoveForward(void* object, uint32_t index);
    virtual bool MoveBack(void* object, uint32_t index);
    virtual uint32_t GetElementCount(const void* object) const;
    // Completes the descriptor for its declaring class.
    virtual bool InitField(const CClassTypeInfo& scope);
    virtual void* GetStoragePtr(void* object) const;
    virtual bool ConstructValue(void* object);
    virtual bool DestructValue(void* object);
    virtual bool IsValueEqual(const void* objectA, const void* objectB) const;
    virtual bool CopyValue(void* destination, const void* source);

    // Two-argument text setter (counter word 0).
    bool FromString(void* object, const std::string& text) { return FromString(object, text, 0); }

    std::shared_ptr<CClassTypeInfo> GetScopeClass() const;
    CClassTypeInfo* GetScopeClassUnsafe() const;
    std::shared_ptr<CTypeInfo> GetTypeInfo() const;
    const TypeReference& GetTypeReference() const { return m_Type; }
    const std::string& GetLabel(const void* object);
    uint32_t GetMaxFieldSize() const;
    uint32_t GetFlags() const { return m_Flags; }
    void AddFlags(uint32_t flags);
    bool IsBinStorageAllowed() const { return (m_Flags & CFF_NO_BINARY) == 0; }
    bool IsOutsideObject() const { return (m_Flags & CFF_OUTSIDE_OBJECT) != 0; }
    bool IsScriptListed() const { return (m_Flags & CFF_SCRIPT_LISTED) != 0 || (m_Flags & CFF_HIDDEN) == 0; }
    bool IsScriptWritable() const;
    uint32_t GetBasicType() const { return m_BasicType; }
    uint32_t GetVariantKind() const { return m_VariantKind; }
    uint32_t GetSerialNumber() const { return m_SerialNumber; }
    uint32_t GetFlagMask() const { return m_FlagMask; }
    uint64_t GetNameHash() const { return m_NameHash; }
    uint64_t GetFullNameHash() const { return m_FullNameHash; }
    uint64_t GetPathHash() const { return m_PathHash; }
    const GUID& GetGUID() const { return m_GUID; }
    uint16_t GetIndex() const { return m_Index; }
    // The process-wide id that binary files name the field by (0xFFFF before
    // the field is added to its class).
    uint16_t GetUniqueID() const { return m_UniqueID; }
    // The type code that saved data records for the field: the basic type
    // number, plus 0x80 for vectors, so that every change of the binary form
    // is detected.
    uint32_t GetSavedTypeCode() const { return m_BasicType | (IsVector() ? 0x80u : 0u); }
    bool IsScriptField() const { return (m_ScriptMarks & 1) != 0; }
    int8_t GetPrecision() const { return m_Precision; }
    float GetStep() const { return m_Step; }
    float GetMin() const { return m_Min; }
    float GetMax() const { return m_Max; }
    uint16_t GetOffset() const { return m_Offset; }
    uint8_t GetStorageKind() const { return m_StorageKind; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetGroup() const { return m_Group; }
    const std::string& GetFullName() const { return m_FullName; }
    const std::string& GetCategory() const { return m_Category; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetFileFilter() const { return m_FileFilter; }
    const std::string& GetExtraText() const { return m_ExtraText; }
    using ValueListFactory = std::shared_ptr<IDropDownList> (*)();
    ValueListFactory GetValueListFactory() const { return m_ValueListFactory; }
    std::shared_ptr<CClassField> GetSelf() const { return m_pSelf.lock(); }
    void SetSelf(const std::shared_ptr<CClassField>& self) { m_pSelf = self; }
    std::shared_ptr<CClassField> GetBitsField() const { return m_pBitsField.lock(); }
    void SetBitsField(const std::shared_ptr<CClassField>& bits) { m_pBitsField = bits; }
    uint8_t GetBitUsageIndex() const { return m_BitUsageVTBLIndex; }

    // Declaration attributes.
    void SetPrecision(int8_t precision) { m_Precision = precision; }
    void SetRange(float minimum, float maximum)
    {
        m_Min = minimum;
        m_Max = maximum;
    }
    void SetStep(float step) { m_Step = step; }
    void SetCategory(const std::string& text) { m_Category = text; }
    void SetDescription(const std::string& text) { m_Description = text; }
    void SetFileFilter(const std::string& text) { m_FileFilter = text; }
    void SetExtraText(const std::string& text) { m_ExtraText = text; }
    void SetValueListFactory(ValueListFactory factory) { m_ValueListFactory = factory; }
    void SetLabelCallback(std::function<std::string(const void*, const CClassField&)> callback)
    {
        m_LabelCallback = std::move(callback);
    }
    // For fields of script classes: the GUID of their declaration.
    void SetGUID(const GUID& guid) { m_GUID = guid; }

protected:
    friend class CClassTypeInfo;
    // Lays its script fields out in the script data block and hands field
    // numbers over on a hot reload.
    friend class CScriptClassTypeInfo;

    // The address of the value for storage kinds 1, 3 and 4 (null for a
    // linked field, which the typed templates resolve themselves).
    // Inline: every value access of the typed families goes through it.
    void* ValueAddress(void* object) const
    {
        if (m_StorageKind == FS_STATIC)
            return m_pStaticValue;
        if (!object)
            return nullptr;
        char* base = static_cast<char*>(object) + m_Offset;
        if (m_StorageKind != FS_LINKED)
            return base;
        char* linked = *reinterpret_cast<char**>(base);
        return linked ? linked + m_LinkedOffset : nullptr;
    }
    const void* ValueAddress(const void* object) const { return ValueAddress(const_cast<void*>(object)); }

    TypeReference m_Type;
    uint32_t m_Flags = 0;
    uint32_t m_VariantKind = 0;
    uint32_t m_BasicType = 0;
    uint32_t m_SerialNumber = 0;
    uint32_t m_MaxFieldSize = 4;
    uint32_t m_FlagMask = 0;
    uint64_t m_NameHash = 0;
    uint64_t m_FullNameHash = 0;
    uint64_t m_PathHash = 0;
    GUID m_GUID;
    uint16_t m_Index = 0;
    uint16_t m_UniqueID = 0xFFFF;
    uint16_t m_ScriptMarks = 0;
    int8_t m_Precision = -1;
    uint8_t m_BitUsageVTBLIndex = 255;
    float m_Step = FLT_MAX;
    float m_Min = -FLT_MAX;
    float m_Max = FLT_MAX;
    uint16_t m_Offset = 0;
    uint16_t m_LinkedOffset = 0;
    void* m_pStaticValue = nullptr;
    uint8_t m_StorageKind = FS_MEMBER;
    std::string m_Name;
    std::string m_Label;
    std::function<std::string(const void*, const CClassField&)> m_LabelCallback;
    std::string m_Group;
    std::string m_FullName;
    std::string m_Category;
    std::string m_Description;
    std::string m_FileFilter;
    std::string m_ExtraText;
    ValueListFactory m_ValueListFactory = nullptr;
    std::weak_ptr<CClassField> m_pSelf;
    std::weak_ptr<CClassTypeInfo> m_pScopeClass;
    CClassTypeInfo* m_pOwnerClassUnsafe = nullptr;
    std::weak_ptr<CClassField> m_pBitsField;
};

// The combined name of a field: "Group.Name", or the name alone.
std::string CombineFieldName(std::string_view group, std::string_view name);
} // namespace ox
