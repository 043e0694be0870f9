#include "RTTI/ClassFieldImpl.h"

#include "IO/ByteReader.h"
#include "IO/ByteWriter.h"
#include "IO/IStream.h"
#include "RTTI/RttiClass.h"
#include "RTTI/Value.h"
#include "RTTI/Variant.h"
#include "Utilities/Log.h"

#include <cstring>

namespace ox
{
namespace rtti
{
uint32_t RemainingBytes(IStreamReader& reader)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
    {
        return UINT32_MAX;
    }
    const uint32_t size = stream->GetSize();
    const uint32_t position = stream->Tell();
    return position <= size ? size - position : 0;
}

void ReportFieldOffsetOverflow(std::string_view name, size_t offset)
{
    OX_LOG_ERROR("ox::rtti::MakeMemberField", 0,
                 "Field %.*s lies at offset %zu, beyond the 16-bit field offsets",
                 static_cast<int>(name.size()), name.data(), offset);
    OX_ASSERT(false && "Field offset does not fit 16 bits");
}

void ReportFieldInitFailure(const char* function, const std::string& fullName)
{
    OX_LOG_ERROR(function, 0, "Can't init field %s type", fullName.c_str());
    OX_ASSERT(false && "Can't init field");
}

namespace
{
template <class T> constexpr bool IsReference = std::is_same_v<T, base_reference_ptr>;

// References name their class instead (CreateReference).
template <class T> TypeGetter DefaultTypeGetter()
{
    if constexpr (IsReference<T>)
        return nullptr;
    else
        return &BasicTypeGetter<T>;
}

template <class T> void StampWord(T& value, uint32_t word)
{
    if constexpr (IsReference<T>)
    {
        VELL_GUID guid = value.GetGuid();
        guid.m_word = word;
        value.SetGuid(guid);
    }
    else
    {
        (void)value;
        (void)word;
    }
}
} // namespace
} // namespace rtti

// --- Single values ------------------------------------------------------------

template <class T>
cClassSimpleFieldImpl<T>::cClassSimpleFieldImpl(const SFieldKey& key, uint8_t storage, uint16_t offset,
                                                uint16_t linkedOffset, rtti::TypeGetter type,
                                                uint32_t qualifier)
    : CClassField(key, storage, offset, linkedOffset), m_TypeGetter(type), m_Qualifier(qualifier)
{
    m_MaxFieldSize = rtti::kMaxBinarySize<T>;
}

template <class T>
cClassSimpleFieldImpl<T>::cClassSimpleFieldImpl(const SFieldKey& key, T* staticValue)
    : CClassField(key, staticValue), m_TypeGetter(rtti::DefaultTypeGetter<T>()), m_Qualifier(0)
{
    m_MaxFieldSize = rtti::kMaxBinarySize<T>;
}

template <class T>
std::shared_ptr<CClassField> cClassSimpleFieldImpl<T>::CreateNew(const SFieldKey& key, uint8_t storage,
                                                                 uint16_t offset, uint16_t linkedOffset)
{
    std::shared_ptr<CClassField> field = std::make_shared<cClassSimpleFieldImpl<T>>(
        key, storage, offset, linkedOffset, rtti::DefaultTypeGetter<T>(), 0u);
    field->SetSelf(field);
    return field;
}

template <class T>
std::shared_ptr<CClassField> cClassSimpleFieldImpl<T>::CreateStatic(const SFieldKey& key, T* value)
{
    std::shared_ptr<CClassField> field = std::make_shared<cClassSimpleFieldImpl<T>>(key, value);
    field->SetSelf(field);
    return field;
}

template <class T>
std::shared_ptr<CClassField> cClassSimpleFieldImpl<T>::CreateReference(const SFieldKey& key, uint8_t storage,
                                                                       uint16_t offset,
                                                                       rtti::TypeGetter referencedClass)
{
    std::shared_ptr<CClassField> field = std::make_shared<cClassSimpleFieldImpl<T>>(
        key, storage, offset, 0, referencedClass, uint32_t(TQ_OBJECT_REFERENCE));
    field->SetSelf(field);
    return field;
}

template <class T>
bool cClassSimpleFieldImpl<T>::IsEqualToVariant(const void* object, const CVariant& variant) const
{
    const T* value = Value(object);
    if (!value)
        return true; // a linked field without its target has no value to differ
    T read{};
    return variant.Cast(read) && rtti::ValueEqual(read, *value);
}

template <class T>
bool cClassSimpleFieldImpl<T>::IsReferenceTo(const void* object, const CRttiClass& target) const
{
    if constexpr (rtti::IsReference<T>)
    {
        const T* value = Value(object);
        return value && SameRecord(value->GetGuid(), target.GetGUID());
    }
    else
    {
        (void)object;
        (void)target;
        return false;
    }
}

template <class T>
bool cClassSimpleFieldImpl<T>::IsEqualTo(const void* object, const CClassField& field,
                                         const void* otherObject) const
{
    if (&field != this || !object || !otherObject)
        return false;
    const T* a = Value(object);
    const T* b = Value(otherObject);
    return a && b && rtti::ValueEqual(*a, *b);
}

template <class T> void* cClassSimpleFieldImpl<T>::GetValuePtr(void* object) const
{
    return Value(object);
}

template <class T> bool cClassSimpleFieldImpl<T>::SetValue(void* object, const void* value, uint32_t word)
{
    T* target = Value(object);
    if (!target || !value)
        return false;
    if constexpr (rtti::IsReference<T>)
    {
        VELL_GUID guid = static_cast<const T*>(value)->GetGuid();
        guid.m_word = word;
        target->SetGuid(guid);
    }
    else
    {
        (void)word;
        *target = *static_cast<const T*>(value);
    }
    return true;
}

template <class T> void cClassSimpleFieldImpl<T>::RemapReferences(void* object, const GuidMap& map)
{
    if constexpr (rtti::IsReference<T>)
    {
        T* value = Value(object);
        if (!value)
            return;
        auto it = map.find(value->GetGuid());
        value->SetGuid(it != map.end() ? it->second : value->GetGuid());
    }
    else
    {
        (void)object;
        (void)map;
    }
}

template <class T>
bool cClassSimpleFieldImpl<T>::SetFromVariant(void* object, const CVariant& variant, uint32_t word)
{
    T* target = Value(object);
    if (!target)
        return false;
    if (!variant.Cast(*target))
        return false;
    rtti::StampWord(*target, word);
    return true;
}

template <class T>
bool cClassSimpleFieldImpl<T>::FromStringMapped(void* object, const std::string& text, uint32_t word,
                                                const GuidMap& map)
{
    T* target = Value(object);
    if (!target)
        return false;
    rtti::FromText(text, *target);
    if constexpr (rtti::IsReference<T>)
    {
        auto it = map.find(target->GetGuid());
        if (it != map.end())
            target->SetGuid(it->second);
    }
    else
    {
        (void)map;
    }
    rtti::StampWord(*target, word);
    return true;
}

template <class T>
bool cClassSimpleFieldImpl<T>::FromString(void* object, const std::string& text, uint32_t word)
{
    T* target = Value(object);
    if (!target)
        return false;
    rtti::FromText(text, *target);
    rtti::StampWord(*target, word);
    return true;
}

template <class T> bool cClassSimpleFieldImpl<T>::BindVariant(void* object, VariantStorage& storage)
{
    T* value = Value(object);
    if (!value)
        return false;
    storage.Emplace<CVariantImpl<T>>(value);
    return true;
}

template <class T> bool cClassSimpleFieldImpl<T>::ToString(const void* object, std::string& out) const
{
    const T* value = Value(object);
    if (!value)
        return false;
    rtti::ToText(*value, out);
    return true;
}

template <class T> std::shared_ptr<IValue> cClassSimpleFieldImpl<T>::CreateValue() const
{
    return std::make_shared<CSimpleValue<T>>();
}

template <class T> uint32_t cClassSimpleFieldImpl<T>::SetFromBinary(void* object, IStreamReader& reader)
{
    return Read(object, reader);
}

template <class T> uint32_t cClassSimpleFieldImpl<T>::SetFromBytes(void* object, ByteReader& reader)
{
    return Read(object, reader);
}

template <class T>
uint32_t cClassSimpleFieldImpl<T>::SaveToBytes(const void* object, ByteWriter& writer) const
{
    return Write(object, writer);
}

template <class T>
uint32_t cClassSimpleFieldImpl<T>::SaveToBinary(const void* object, IStreamWriter& writer) const
{
    return Write(object, writer);
}

template <class T>
template <class Reader>
uint32_t cClassSimpleFieldImpl<T>::Read(void* object, Reader& reader)
{
    T* target = Value(object);
    if (!target)
    {
        // Keep the reader in step with the record.
        T scratch{};
        return rtti::ReadBinary(reader, scratch);
    }
    return rtti::ReadBinary(reader, *target);
}

template <class T>
template <class Writer>
uint32_t cClassSimpleFieldImpl<T>::Write(const void* object, Writer& writer) const
{
    const T* value = Value(object);
    if (!value)
    {
        // A linked field without its target stores the zero value.
        const T zero{};
        return rtti::WriteBinary(writer, zero);
    }
    return rtti::WriteBinary(writer, *value);
}

template <class T> bool cClassSimpleFieldImpl<T>::InitField(const CClassTypeInfo& scope)
{
    m_Type.m_Qualifier = m_Qualifier;
    m_Type.m_Type = m_TypeGetter ? m_TypeGetter() : nullptr;
    if (m_Type.m_Type.expired())
    {
        rtti::ReportFieldInitFailure("ox::cClassSimpleFieldImpl::InitField", GetFullName());
        return false;
    }
    return CClassField::InitField(scope);
}

template <class T> void* cClassSimpleFieldImpl<T>::GetStoragePtr(void* object) const
{
    return Value(object);
}

template <class T> bool cClassSimpleFieldImpl<T>::ConstructValue(void* object)
{
    if (m_StorageKind != FS_SCRIPT || !object)
        return false;
    ::new (ValueAddress(object)) T();
    return true;
}

template <class T> bool cClassSimpleFieldImpl<T>::DestructValue(void* object)
{
    if (m_StorageKind != FS_SCRIPT || !object)
        return false;
    Value(object)->~T();
    return true;
}

template <class T> bool cClassSimpleFieldImpl<T>::IsValueEqual(const void* objectA, const void* objectB) const
{
    if (m_StorageKind == FS_STATIC)
        return true;
    const T* a = Value(objectA);
    const T* b = Value(objectB);
    if (!a || !b)
        return a == b;
    return rtti::ValueEqual(*a, *b);
}

template <class T> bool cClassSimpleFieldImpl<T>::CopyValue(void* destination, const void* source)
{
    if (m_StorageKind == FS_STATIC)
        return true;
    T* to = Value(destination);
    const T* from = Value(source);
    if (!to || !from)
        return false;
    *to = *from;
    return true;
}

// --- Flags --------------------------------------------------------------------

template <class W>
cClassFlagFieldImpl<W>::cClassFlagFieldImpl(const SFieldKey& key, uint16_t offset, W mask)
    : CClassField(key, FS_MEMBER, offset, 0)
{
    OX_ASSERT(mask != 0 && "FlagMask");
    m_FlagMask = mask;
    m_Flags |= CFF_NO_BINARY;
    m_MaxFieldSize = 1;
}

template <class W>
std::shared_ptr<CClassField> cClassFlagFieldImpl<W>::CreateNew(const SFieldKey& key, uint16_t offset, W mask)
{
    std::shared_ptr<CClassField> field = std::make_shared<cClassFlagFieldImpl<W>>(key, offset, mask);
    field->SetSelf(field);
    return field;
}

template <class W>
std::shared_ptr<CClassField>
cClassFlagFieldImpl<W>::CreateInBits(const SFieldKey& key, const std::shared_ptr<CClassField>& bitsField)
{
    if (!bitsField)
        return nullptr;
    // The mask comes from the class when the field is added.
    auto flag = std::make_shared<cClassFlagFieldImpl<W>>(key, bitsField->GetOffset(), W(1));
    flag->m_FlagMask = 0;
    flag->SetBitsField(bitsField);
    std::shared_ptr<CClassField> field = flag;
    field->SetSelf(field);
    return field;
}

template <class W> bool cClassFlagFieldImpl<W>::Get(const void* object) const
{
    const W* word = Word(object);
    return word && (*word & static_cast<W>(m_FlagMask)) != 0;
}

template <class W> void cClassFlagFieldImpl<W>::Set(void* object, bool value) const
{
    W* word = Word(object);
    if (!word)
        return;
    if (value)
        *word = static_cast<W>(*word | m_FlagMask);
    else
        *word = static_cast<W>(*word & ~m_FlagMask);
}

template <class W>
bool cClassFlagFieldImpl<W>::IsEqualToVariant(const void* object, const CVariant& variant) const
{
    bool read = false;
    return variant.Cast(read) && read == Get(object);
}

template <class W>
bool cClassFlagFieldImpl<W>::IsEqualTo(const void* object, const CClassField& field,
                                       const void* otherObject) const
{
    if (&field != this || !object || !otherObject)
        return false;
    return Get(object) == Get(otherObject);
}

template <class W> void* cClassFlagFieldImpl<W>::GetValuePtr(void* object) const
{
    // A ring of temporaries per word type, as callers may hold a few answers
    // at once; each answer stays valid for sixteen further calls.
    static thread_local bool ring[16];
    static thread_local uint8_t counter = 0;
    bool* slot = &ring[counter++ & 15];
    *slot = Get(object);
    return slot;
}

template <class W> bool cClassFlagFieldImpl<W>::SetValue(void* object, const void* value, uint32_t)
{
    if (!Word(object) || !value)
        return false;
    Set(object, *static_cast<const bool*>(value));
    return true;
}

template <class W>
bool cClassFlagFieldImpl<W>::SetFromVariant(void* object, const CVariant& variant, uint32_t)
{
    bool value = false;
    if (!Word(object) || !variant.Cast(value))
        return false;
    Set(object, value);
    return true;
}

template <class W>
bool cClassFlagFieldImpl<W>::FromStringMapped(void* object, const std::string& text, uint32_t word,
                                              const GuidMap&)
{
    return FromString(object, text, word);
}

template <class W> bool cClassFlagFieldImpl<W>::FromString(void* object, const std::string& text, uint32_t)
{
    if (!Word(object))
        return false;
    bool value = false;
    rtti::FromText(text, value);
    Set(object, value);
    return true;
}

template <class W> bool cClassFlagFieldImpl<W>::BindVariant(void* object, VariantStorage& storage)
{
    W* word = Word(object);
    if (!word)
        return false;
    storage.Emplace<CFlagVariantImpl<W>>(word, static_cast<W>(m_FlagMask));
    return true;
}

template <class W> bool cClassFlagFieldImpl<W>::ToString(const void* object, std::string& out) const
{
    if (!Word(object))
        return false;
    out.assign(1, Get(object) ? '1' : '0');
    return true;
}

template <class W> std::shared_ptr<IValue> cClassFlagFieldImpl<W>::CreateValue() const
{
    return std::make_shared<CSimpleValue<bool>>();
}

template <class W> uint32_t cClassFlagFieldImpl<W>::SetFromBinary(void*, IStreamReader&)
{
    OX_ASSERT(false && "Attempt to load flag from bin");
    return 0;
}

template <class W> uint32_t cClassFlagFieldImpl<W>::SaveToBinary(const void*, IStreamWriter&) const
{
    OX_ASSERT(false && "Attempt to save flag to bin");
    return 0;
}

template <class W> bool cClassFlagFieldImpl<W>::InitField(const CClassTypeInfo& scope)
{
    m_Type.m_Qualifier = 0;
    m_Type.m_Type = ::ox::GetTypeInfo<W>();
    return CClassField::InitField(scope);
}

template <class W> bool cClassFlagFieldImpl<W>::IsValueEqual(const void* objectA, const void* objectB) const
{
    return Get(objectA) == Get(objectB);
}

template <class W> bool cClassFlagFieldImpl<W>::CopyValue(void* destination, const void* source)
{
    if (!Word(destination) || !Word(source))
        return false;
    Set(destination, Get(source));
    return true;
}

#define OX_RTTI_INSTANTIATE_SIMPLE_FIELD(T) template class cClassSimpleFieldImpl<T>;
#define OX_RTTI_INSTANTIATE_VECTOR_FIELD(T) template class cClassVectorFieldImpl<T>;
OX_RTTI_VALUE_TYPES(OX_RTTI_INSTANTIATE_SIMPLE_FIELD)
OX_RTTI_ELEMENT_TYPES(OX_RTTI_INSTANTIATE_VECTOR_FIELD)
template class cClassFlagFieldImpl<unsigned short>;
template class cClassFlagFieldImpl<unsigned int>;

// --- Plain descriptors and attributes ---------------------------------------------

std::shared_ptr<CClassField> MakeListField(const SFieldKey& key)
{
    std::shared_ptr<CClassField> field = std::make_shared<CClassField>(key, FS_MEMBER, 0, 0);
    field->AddFlags(CFF_DISABLE_SERIALIZE);
    field->SetSelf(field);
    return field;
}

namespace
{
template <class F>
const std::shared_ptr<CClassField>& Apply(const std::shared_ptr<CClassField>& field, F&& apply)
{
    OX_ASSERT(field && "pField");
    if (field)
        apply(*field);
    return field;
}
} // namespace

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field, FieldFlags flags)
{
    return Apply(field, [&](CClassField& f) { f.AddFlags(flags.m_Flags); });
}

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               FieldPrecision precision)
{
    return Apply(field, [&](CClassField& f) { f.SetPrecision(precision.m_Precision); });
}

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field, FieldRange range)
{
    return Apply(field, [&](CClassField& f) { f.SetRange(range.m_Min, range.m_Max); });
}

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field, FieldStep step)
{
    return Apply(field, [&](CClassField& f) { f.SetStep(step.m_Step); });
}

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               const FieldCategory& text)
{
    return Apply(field, [&](CClassField& f) { f.SetCategory(text.m_Text); });
}

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               const FieldDescription& text)
{
    return Apply(field, [&](CClassField& f) { f.SetDescription(text.m_Text); });
}

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field,
                                               const FieldFileFilter& text)
{
    return Apply(field, [&](CClassField& f) { f.SetFileFilter(text.m_Text); });
}

const std::shared_ptr<CClassField>& operator<<(const std::shared_ptr<CClassField>& field, FieldValueList list)
{
    return Apply(field, [&](CClassField& f) { f.SetValueListFactory(list.m_Factory); });
}
} // namespace ox
