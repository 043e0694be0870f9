#pragma once

// The typed field descriptors:
// - cClassSimpleFieldImpl<T>: one value of type T (every reference_ptr<C> is
//   handled as base_reference_ptr and every ClassRefPtr<C> as TypeRefPtrBase,
//   whose typed forms add no data);
// - cClassVectorFieldImpl<E>: a std::vector<E>, edited element by element;
// - cClassFlagFieldImpl<W>: some bits of an unsigned word W of the object.
// The storage kind (member, linked member, static, script member) is a
// property of the descriptor, not of the template. The descriptors of the
// basic types are compiled once in ClassFieldImpl.cpp; vectors of
// reference_ptr<C> are instantiated where they are declared.
//
// Declaring fields, inside a class's DeclareTypeInfo:
//
//     type->AddField(OX_RTTI_FIELD(type, CFoo, m_Speed, "Physics", "Speed")) << FieldStep(0.5f);

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/ValueTraits.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ox
{
namespace rtti
{
using TypeGetter = std::shared_ptr<CTypeInfo> (*)();

template <class C> std::shared_ptr<CTypeInfo> ClassTypeGetter()
{
    return C::GetStaticTypeInfo();
}

template <class T> std::shared_ptr<CTypeInfo> BasicTypeGetter()
{
    return GetTypeInfo<T>();
}

// The smallest byte count of one element's binary form, to bound stored counts.
template <class T> constexpr uint32_t MinBinarySize()
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, TypeRefPtrBase> ||
                  std::is_same_v<T, CConstClassTypeInfoWeakPtr>)
        return 1;
    else
        return kMaxBinarySize<T>;
}

// Bytes left in the reader's stream (after its position), or UINT32_MAX
// when the stream cannot tell.
uint32_t RemainingBytes(IStreamReader& reader);
void ReportFieldInitFailure(const char* function, const std::string& fullName);
// A member lies beyond the 16-bit offsets that field descriptors hold.
void ReportFieldOffsetOverflow(std::string_view name, size_t offset);
} // namespace rtti

template <class T> class cClassSimpleFieldImpl : public CClassField
{
public:
    cClassSimpleFieldImpl(const SFieldKey& key, uint8_t storage, uint16_t offset, uint16_t linkedOffset,
                          rtti::TypeGetter type, uint32_t qualifier);
    cClassSimpleFieldImpl(const SFieldKey& key, T* staticValue);

    static std::shared_ptr<CClassField> CreateNew(const SFieldKey& key, uint8_t storage, uint16_t offset,
                                                  uint16_t linkedOffset = 0);
    static std::shared_ptr<CClassField> CreateStatic(const SFieldKey& key, T* value);
    // A reference field to objects of the class the getter describes.
    static std::shared_ptr<CClassField> CreateReference(const SFieldKey& key, uint8_t storage,
                                                        uint16_t offset, rtti::TypeGetter referencedClass);

    bool IsEqualToVariant(const void* object, const CVariant& variant) const override;
    bool IsReferenceTo(const void* object, const CRttiClass& target) const override;
    bool IsEqualTo(const void* object, const CClassField& field, const void* otherObject) const override;
    void* GetValuePtr(void* object) const override;
    bool SetValue(void* object, const void* value, uint32_t word) override;
    void RemapReferences(void* object, const GuidMap& map) override;
    bool SetFromVariant(void* object, const CVariant& variant, uint32_t word) override;
    bool FromStringMapped(void* object, const std::string& text, uint32_t word, const GuidMap& map) override;
    bool FromString(void* object, const std::string& text, uint32_t word) override;
    bool BindVariant(void* object, VariantStorage& storage) override;
    bool ToString(const void* object, std::string& out) const override;
    std::shared_ptr<IValue> CreateValue() const override;
    uint32_t SetFromBinary(void* object, IStreamReader& reader) override;
    uint32_t SaveToBinary(const void* object, IStreamWriter& writer) const override;
    uint32_t SetFromBytes(void* object, ByteReader& reader) override;
    uint32_t SaveToBytes(const void* object, ByteWriter& writer) const override;
    bool InitField(const CClassTypeInfo& scope) override;
    void* GetStoragePtr(void* object) const override;
    bool ConstructValue(void* object) override;
    bool DestructValue(void* object) override;
    bool IsValueEqual(const void* objectA, const void* objectB) const override;
    bool CopyValue(void* destination, const void* source) override;

private:
    template <class Reader> uint32_t Read(void* object, Reader& reader);
    template <class Writer> uint32_t Write(const void* object, Writer& writer) const;
    T* Value(void* object) const { return static_cast<T*>(ValueAddress(object)); }
    const T* Value(const void* object) const { return static_cast<const T*>(ValueAddress(object)); }

    rtti::TypeGetter m_TypeGetter;
    uint32_t m_Qualifier;
};

template <class E> class cClassVectorFieldImpl : public CClassField
{
public:
    // Element operations that take an index out of range, and PopBack on an
    // empty vector, answer false and change nothing.
    cClassVectorFieldImpl(const SFieldKey& key, uint8_t storage, uint16_t offset,
                          rtti::TypeGetter elementType, uint32_t qualifier);

    static std::shared_ptr<CClassField> CreateNew(const SFieldKey& key, uint8_t storage, uint16_t offset);
    static std::shared_ptr<CClassField> CreateReferences(const SFieldKey& key, uint8_t storage,
                                                         uint16_t offset, rtti::TypeGetter referencedClass);

    bool IsVector() const override { return true; }
    void* GetValuePtr(void* object) const override { return Vec(object); }
    bool SetValue(void* object, const void* value, uint32_t word) override;
    void RemapReferences(void* object, const GuidMap& map) override;
    bool FromStringMapped(void* object, const std::string& text, uint32_t word, const GuidMap& map) override;
    bool FromString(void* object, const std::string& text, uint32_t word) override;
    bool ToString(const void* object, std::string& out) const override;
    std::shared_ptr<IValue> CreateValue() const override;
    uint32_t SetFromBinary(void* object, IStreamReader& reader) override;
    uint32_t PushBackFromBinary(void* object, IStreamReader& reader) override;
    uint32_t SaveToBinary(const void* object, IStreamWriter& writer) const override;
    uint32_t SetFromBytes(void* object, ByteReader& reader) override;
    uint32_t SaveToBytes(const void* object, ByteWriter& writer) const override;
    bool InsertEmpty(void* object, uint32_t index) override;
    bool InsertString(void* object, uint32_t index, const std::string& text, uint32_t word) override;
    bool Insert(void* object, uint32_t index, const void* element, uint32_t word) override;
    bool PushBackString(void* object, const std::string& text, uint32_t word) override;
    bool PushBack(void* object, const void* element, uint32_t word) override;
    bool SetElementString(void* object, uint32_t index, const std::string& text, uint32_t word) override;
    bool SetElement(void* object, uint32_t index, const void* element, uint32_t word) override;
    bool GetElementString(const void* object, uint32_t index, std::string& out) const override;
    bool GetElement(const void* object, uint32_t index, void* out) const override;
    bool PopBack(void* object) override;
    bool Resize(void* object, uint32_t count) override;
    bool Erase(void* object, uint32_t index) override;
    bool MoveForward(void* object, uint32_t index) override;
    bool MoveBack(void* object, uint32_t index) override;
    uint32_t GetElementCount(const void* object) const override;
    bool InitField(const CClassTypeInfo& scope) override;
    void* GetStoragePtr(void* object) const override { return Vec(object); }
    bool ConstructValue(void* object) override;
    bool DestructValue(void* object) override;
    bool IsValueEqual(const void* objectA, const void* objectB) const override;
    bool CopyValue(void* destination, const void* source) override;

private:
    // remaining: the bytes the reader holds (UINT32_MAX: unknown).
    template <class Reader> uint32_t Read(void* object, Reader& reader, uint32_t remaining);
    template <class Writer> uint32_t Write(const void* object, Writer& writer) const;
    using Vector = std::vector<E>;
    Vector* Vec(void* object) const { return static_cast<Vector*>(ValueAddress(object)); }
    const Vector* Vec(const void* object) const { return static_cast<const Vector*>(ValueAddress(object)); }
    // Parses one element; references take the word as their counter word.
    static void ParseElement(const std::string& text, uint32_t word, E& element);

    rtti::TypeGetter m_TypeGetter;
    uint32_t m_Qualifier;
};

// Flag fields: the bits of a word (unsigned short or unsigned int) that the
// mask selects; the value reads true when any of them is set. Never stored in
// binary form (flag 0x1000).
template <class W> class cClassFlagFieldImpl : public CClassField
{
public:
    cClassFlagFieldImpl(const SFieldKey& key, uint16_t offset, W mask);

    // A flag with a fixed mask (0 is refused by an assertion and keeps 0).
    static std::shared_ptr<CClassField> CreateNew(const SFieldKey& key, uint16_t offset, W mask);
    // A flag whose bit the class gives out of the bits field's word when the
    // field is added.
    static std::shared_ptr<CClassField> CreateInBits(const SFieldKey& key,
                                                     const std::shared_ptr<CClassField>& bitsField);

    bool IsEqualToVariant(const void* object, const CVariant& variant) const override;
    bool IsEqualTo(const void* object, const CClassField& field, const void* otherObject) const override;
    // The address of a temporary bool from a small ring; writing through it
    // does not change the object.
    void* GetValuePtr(void* object) const override;
    bool SetValue(void* object, const void* value, uint32_t word) override;
    bool SetFromVariant(void* object, const CVariant& variant, uint32_t word) override;
    bool FromStringMapped(void* object, const std::string& text, uint32_t word, const GuidMap& map) override;
    bool FromString(void* object, const std::string& text, uint32_t word) override;
    bool BindVariant(void* object, VariantStorage& storage) override;
    bool ToString(const void* object, std::string& out) const override;
    std::shared_ptr<IValue> CreateValue() const override;
    uint32_t SetFromBinary(void* object, IStreamReader& reader) override;
    uint32_t SaveToBinary(const void* object, IStreamWriter& writer) const override;
    bool InitField(const CClassTypeInfo& scope) override;
    void* GetStoragePtr(void* object) const override { return Word(object); }
    bool IsValueEqual(const void* objectA, const void* objectB) const override;
    bool CopyValue(void* destination, const void* source) override;

private:
    W* Word(void* object) const { return static_cast<W*>(ValueAddress(object)); }
    const W* Word(const void* object) const { return static_cast<const W*>(ValueAddress(object)); }
    bool Get(const void* object) const;
    void Set(void* object, bool value) const;
};

#define OX_RTTI_EXTERN_SIMPLE_FIELD(T) extern template class cClassSimpleFieldImpl<T>;
#define OX_RTTI_EXTERN_VECTOR_FIELD(T) extern template class cClassVectorFieldImpl<T>;
OX_RTTI_VALUE_TYPES(OX_RTTI_EXTERN_SIMPLE_FIELD)
OX_RTTI_ELEMENT_TYPES(OX_RTTI_EXTERN_VECTOR_FIELD)
#undef OX_RTTI_EXTERN_SIMPLE_FIELD
#undef OX_RTTI_EXTERN_VECTOR_FIELD
extern template class cClassFlagFieldImpl<unsigned short>;
extern template class cClassFlagFieldImpl<unsigned int>;

namespace rtti
{
template <class T> struct IsReferencePtr : std::false_type
{
};
template <class C> struct IsReferencePtr<reference_ptr<C>> : std::true_type
{
};
template <class T> struct IsClassRefPtr : std::false_type
{
};
template <class C> struct IsClassRefPtr<ClassRefPtr<C>> : std::true_type
{
};
template <class T> struct IsVector : std::false_type
{
};
template <class E> struct IsVector<std::vector<E>> : std::true_type
{
};

// The descriptor of a member of type T at the offset.
template <class T>
std::shared_ptr<CClassField> MakeMemberField(const SFieldKey& key, size_t offset, uint8_t storage = FS_MEMBER)
{
    if (offset > 0xFFFF)
    {
        ReportFieldOffsetOverflow(key.m_Name, offset);
        return nullptr;
    }
    const auto at = static_cast<uint16_t>(offset);
    if constexpr (IsReferencePtr<T>::value)
        return cClassSimpleFieldImpl<base_reference_ptr>::CreateReference(
            key, storage, at, &ClassTypeGetter<typename T::element_type>);
    else if constexpr (IsClassRefPtr<T>::value)
        return cClassSimpleFieldImpl<TypeRefPtrBase>::CreateNew(key, storage, at);
    else if constexpr (IsVector<T>::value)
    {
        using E = typename T::value_type;
        if constexpr (IsReferencePtr<E>::value)
            return cClassVectorFieldImpl<E>::CreateReferences(key, storage, at,
                                                              &ClassTypeGetter<typename E::element_type>);
        else if constexpr (IsClassRefPtr<E>::value)
            return cClassVectorFieldImpl<TypeRefPtrBase>::CreateNew(key, storage, at);
        else
            return cClassVectorFieldImpl<E>::CreateNew(key, storage, at);
    }
    else
        return cClassSimpleFieldImpl<T>::CreateNew(key, storage, at);
}

template <class C, class T> T MemberTypeOf(T C::*);
} // namespace rtti

// A plain descriptor with no typed value (a list field): flags 0x1C00.
std::shared_ptr<CClassField> MakeListField(const SFieldKey& key);

// Declaration attributes, applied with operator<< to a just-added field.
struct FieldFlags
{
    uint32_t m_Flags;
};
struct FieldPrecision
{
    int8_t m_Precision;
};
struct FieldRange
{
    float m_Min;
    float m_Max;
};
struct FieldStep
{
    float m_Step;
};
struct FieldCategory
{
    std::string m_Text;
};
struct FieldDescription
{
    std::string m_Text;
};
struct FieldFileFilter
{
    std::string m_Text;
};
struct FieldValueList
{
    CClassField::ValueListFactory m_Factory;
};

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field, FieldFlags flags);
const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               FieldPrecision precision);
const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field, FieldRange range);
const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field, FieldStep step);
const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               const FieldCategory& text);
const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               const FieldDescription& text);
const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               const FieldFileFilter& text);
const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               FieldValueList list);
} // namespace ox

#include "RTTI/ClassFieldVectorImpl.h"

// The descriptor of member `member` of Class, keyed in the class that the
// description `type` describes. Reflected classes are not standard-layout;
// offsetof is supported for them as long as there are no virtual bases.
#define OX_RTTI_FIELD(type, Class, member, group, name)                                                      \
    ::ox::rtti::MakeMemberField<decltype(::ox::rtti::MemberTypeOf(&Class::member))>(                         \
        ::ox::MakeFieldKey((type)->GetName(), group, name), offsetof(Class, member))
