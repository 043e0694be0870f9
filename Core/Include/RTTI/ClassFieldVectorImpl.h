#pragma once

// Definitions of cClassVectorFieldImpl<E>; included by ClassFieldImpl.h so
// that vectors of reference_ptr<C> can be instantiated where they are
// declared. The basic element types are compiled once in ClassFieldImpl.cpp.

#include "IO/ByteReader.h"
#include "IO/ByteWriter.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "RTTI/Value.h"
#include "Utilities/Log.h"

#include <new>
#include <utility>

namespace ox
{
template <class E>
cClassVectorFieldImpl<E>::cClassVectorFieldImpl(const SFieldKey& key, uint8_t storage, uint16_t offset,
                                                rtti::TypeGetter elementType, uint32_t qualifier)
    : CClassField(key, storage, offset, 0), m_TypeGetter(elementType), m_Qualifier(qualifier)
{
    m_MaxFieldSize = 0x1FFFFF;
}

template <class E>
std::shared_ptr<CClassField> cClassVectorFieldImpl<E>::CreateNew(const SFieldKey& key, uint8_t storage,
                                                                 uint16_t offset)
{
    rtti::TypeGetter getter = nullptr; // references name their class: CreateReferences
    if constexpr (!std::is_base_of_v<base_reference_ptr, E>)
        getter = &rtti::BasicTypeGetter<E>;
    std::shared_ptr<CClassField> field =
        std::make_shared<cClassVectorFieldImpl<E>>(key, storage, offset, getter, uint32_t(TQ_VECTOR));
    field->SetSelf(field);
    return field;
}

template <class E>
std::shared_ptr<CClassField> cClassVectorFieldImpl<E>::CreateReferences(const SFieldKey& key, uint8_t storage,
                                                                        uint16_t offset,
                                                                        rtti::TypeGetter referencedClass)
{
    std::shared_ptr<CClassField> field = std::make_shared<cClassVectorFieldImpl<E>>(
        key, storage, offset, referencedClass, uint32_t(TQ_VECTOR | TQ_OBJECT_REFERENCE));
    field->SetSelf(field);
    return field;
}

template <class E>
void cClassVectorFieldImpl<E>::ParseElement(const std::string& text, uint32_t word, E& element)
{
    rtti::FromText(text, element);
    if constexpr (std::is_base_of_v<base_reference_ptr, E>)
    {
        VELL_GUID guid = element.GetGuid();
        guid.m_word = word;
        element.SetGuid(guid);
    }
    else
    {
        (void)word;
    }
}

template <class E> bool cClassVectorFieldImpl<E>::SetValue(void* object, const void* value, uint32_t word)
{
    Vector* vector = Vec(object);
    if (!vector || !value)
        return false;
    *vector = *static_cast<const Vector*>(value);
    if constexpr (std::is_base_of_v<base_reference_ptr, E>)
    {
        for (E& element : *vector)
        {
            VELL_GUID guid = element.GetGuid();
            guid.m_word = word;
            element.SetGuid(guid);
        }
    }
    return true;
}

template <class E> void cClassVectorFieldImpl<E>::RemapReferences(void* object, const GuidMap& map)
{
    if constexpr (std::is_base_of_v<base_reference_ptr, E>)
    {
        Vector* vector = Vec(object);
        if (!vector)
            return;
        for (E& element : *vector)
        {
            auto it = map.find(element.GetGuid());
            element.SetGuid(it != map.end() ? it->second : element.GetGuid());
        }
    }
    else
    {
        (void)object;
        (void)map;
    }
}

template <class E>
bool cClassVectorFieldImpl<E>::FromStringMapped(void* object, const std::string& text, uint32_t word,
                                                const GuidMap& map)
{
    if (!FromString(object, text, word))
        return false;
    if constexpr (std::is_base_of_v<base_reference_ptr, E>)
    {
        for (E& element : *Vec(object))
        {
            auto it = map.find(element.GetGuid());
            if (it != map.end())
            {
                VELL_GUID guid = it->second;
                guid.m_word = word;
                element.SetGuid(guid);
            }
        }
    }
    return true;
}

template <class E>
bool cClassVectorFieldImpl<E>::FromString(void* object, const std::string& text, uint32_t word)
{
    Vector* vector = Vec(object);
    if (!vector)
        return false;
    vector->clear();
    // Every piece between '|' is an element, the empty ones included.
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find('|', start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        E element{};
        ParseElement(piece, word, element);
        vector->push_back(std::move(element));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::ToString(const void* object, std::string& out) const
{
    const Vector* vector = Vec(object);
    if (!vector)
        return false;
    out.clear();
    std::string piece;
    for (size_t i = 0; i < vector->size(); ++i)
    {
        rtti::ToText((*vector)[i], piece);
        if (i > 0)
            out += '|';
        out += piece;
    }
    return true;
}

template <class E> std::shared_ptr<IValue> cClassVectorFieldImpl<E>::CreateValue() const
{
    if constexpr (std::is_base_of_v<base_reference_ptr, E>)
        return std::make_shared<CVectorValue<base_reference_ptr>>();
    else
        return std::make_shared<CVectorValue<E>>();
}

template <class E> uint32_t cClassVectorFieldImpl<E>::SetFromBinary(void* object, IStreamReader& reader)
{
    // Left after the count: what the stream holds minus the count's 4 bytes.
    const uint32_t remaining = rtti::RemainingBytes(reader);
    return Read(object, reader, remaining == UINT32_MAX || remaining < 4 ? remaining : remaining - 4);
}

template <class E> uint32_t cClassVectorFieldImpl<E>::SetFromBytes(void* object, ByteReader& reader)
{
    const uint32_t remaining = reader.GetRemaining();
    return Read(object, reader, remaining < 4 ? 0 : remaining - 4);
}

template <class E>
template <class Reader>
uint32_t cClassVectorFieldImpl<E>::Read(void* object, Reader& reader, uint32_t remaining)
{
    static const char* const kFunction = "ox::cClassVectorFieldImpl::SetFromBinary";
    Vector* vector = Vec(object);
    if (!vector)
        return 0;
    uint32_t count = 0;
    uint32_t bytes = reader.Read(count);
    if (bytes != 4)
        return bytes;
    OX_ASSERT(count < 10000 && "Size < 10000");
    // A corrupt count must not make us allocate more than the stream holds.
    if (remaining != UINT32_MAX && count > remaining / rtti::MinBinarySize<E>())
    {
        OX_LOG_ERROR(kFunction, 0, "Field %s: %u elements can't fit in the %u bytes left",
                     GetFullName().c_str(), count, remaining);
        return bytes;
    }
    vector->clear();
    vector->resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        bytes += rtti::ReadBinary(reader, (*vector)[i]);
    }
    return bytes;
}

template <class E> uint32_t cClassVectorFieldImpl<E>::PushBackFromBinary(void* object, IStreamReader& reader)
{
    Vector* vector = Vec(object);
    if (!vector)
        return 0;
    E element{};
    const uint32_t bytes = rtti::ReadBinary(reader, element);
    vector->push_back(std::move(element));
    return bytes;
}

template <class E>
uint32_t cClassVectorFieldImpl<E>::SaveToBinary(const void* object, IStreamWriter& writer) const
{
    return Write(object, writer);
}

template <class E>
uint32_t cClassVectorFieldImpl<E>::SaveToBytes(const void* object, ByteWriter& writer) const
{
    return Write(object, writer);
}

template <class E>
template <class Writer>
uint32_t cClassVectorFieldImpl<E>::Write(const void* object, Writer& writer) const
{
    const Vector* vector = Vec(object);
    if (!vector)
        return 0;
    uint32_t bytes = writer.Write(static_cast<uint32_t>(vector->size()));
    for (const E& element : *vector)
        bytes += rtti::WriteBinary(writer, element);
    return bytes;
}

template <class E> bool cClassVectorFieldImpl<E>::InsertEmpty(void* object, uint32_t index)
{
    Vector* vector = Vec(object);
    if (!vector || index > vector->size())
        return false;
    vector->insert(vector->begin() + index, E{});
    return true;
}

template <class E>
bool cClassVectorFieldImpl<E>::InsertString(void* object, uint32_t index, const std::string& text,
                                            uint32_t word)
{
    Vector* vector = Vec(object);
    if (!vector || index > vector->size())
        return false;
    E element{};
    ParseElement(text, word, element);
    vector->insert(vector->begin() + index, std::move(element));
    return true;
}

template <class E>
bool cClassVectorFieldImpl<E>::Insert(void* object, uint32_t index, const void* element, uint32_t word)
{
    Vector* vector = Vec(object);
    if (!vector || !element || index > vector->size())
        return false;
    E copy = *static_cast<const E*>(element);
    if constexpr (std::is_base_of_v<base_reference_ptr, E>)
    {
        VELL_GUID guid = copy.GetGuid();
        guid.m_word = word;
        copy.SetGuid(guid);
    }
    vector->insert(vector->begin() + index, std::move(copy));
    return true;
}

template <class E>
bool cClassVectorFieldImpl<E>::PushBackString(void* object, const std::string& text, uint32_t word)
{
    Vector* vector = Vec(object);
    return vector && InsertString(object, static_cast<uint32_t>(vector->size()), text, word);
}

template <class E> bool cClassVectorFieldImpl<E>::PushBack(void* object, const void* element, uint32_t word)
{
    Vector* vector = Vec(object);
    return vector && Insert(object, static_cast<uint32_t>(vector->size()), element, word);
}

template <class E>
bool cClassVectorFieldImpl<E>::SetElementString(void* object, uint32_t index, const std::string& text,
                                                uint32_t word)
{
    Vector* vector = Vec(object);
    if (!vector || index >= vector->size())
        return false;
    ParseElement(text, word, (*vector)[index]);
    return true;
}

template <class E>
bool cClassVectorFieldImpl<E>::SetElement(void* object, uint32_t index, const void* element, uint32_t word)
{
    Vector* vector = Vec(object);
    if (!vector || !element || index >= vector->size())
        return false;
    (*vector)[index] = *static_cast<const E*>(element);
    if constexpr (std::is_base_of_v<base_reference_ptr, E>)
    {
        VELL_GUID guid = (*vector)[index].GetGuid();
        guid.m_word = word;
        (*vector)[index].SetGuid(guid);
    }
    else
    {
        (void)word;
    }
    return true;
}

template <class E>
bool cClassVectorFieldImpl<E>::GetElementString(const void* object, uint32_t index, std::string& out) const
{
    const Vector* vector = Vec(object);
    if (!vector || index >= vector->size())
        return false;
    rtti::ToText((*vector)[index], out);
    return true;
}

template <class E>
bool cClassVectorFieldImpl<E>::GetElement(const void* object, uint32_t index, void* out) const
{
    const Vector* vector = Vec(object);
    if (!vector || !out || index >= vector->size())
        return false;
    *static_cast<E*>(out) = (*vector)[index];
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::PopBack(void* object)
{
    Vector* vector = Vec(object);
    if (!vector || vector->empty())
        return false;
    vector->pop_back();
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::Resize(void* object, uint32_t count)
{
    Vector* vector = Vec(object);
    if (!vector)
        return false;
    vector->resize(count);
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::Erase(void* object, uint32_t index)
{
    Vector* vector = Vec(object);
    if (!vector || index >= vector->size())
        return false;
    vector->erase(vector->begin() + index);
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::MoveForward(void* object, uint32_t index)
{
    Vector* vector = Vec(object);
    if (!vector || size_t(index) + 1 >= vector->size())
        return false;
    std::swap((*vector)[index], (*vector)[index + 1]);
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::MoveBack(void* object, uint32_t index)
{
    Vector* vector = Vec(object);
    if (!vector || index == 0 || index >= vector->size())
        return false;
    std::swap((*vector)[index - 1], (*vector)[index]);
    return true;
}

template <class E> uint32_t cClassVectorFieldImpl<E>::GetElementCount(const void* object) const
{
    const Vector* vector = Vec(object);
    return vector ? static_cast<uint32_t>(vector->size()) : 0;
}

template <class E> bool cClassVectorFieldImpl<E>::InitField(const CClassTypeInfo& scope)
{
    m_Type.m_Qualifier = m_Qualifier;
    m_Type.m_Type = m_TypeGetter ? m_TypeGetter() : nullptr;
    if (m_Type.m_Type.expired())
    {
        rtti::ReportFieldInitFailure("ox::cClassVectorFieldImpl::InitField", GetFullName());
        return false;
    }
    return CClassField::InitField(scope);
}

template <class E> bool cClassVectorFieldImpl<E>::ConstructValue(void* object)
{
    if (m_StorageKind != FS_SCRIPT || !object)
        return false;
    ::new (ValueAddress(object)) Vector();
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::DestructValue(void* object)
{
    if (m_StorageKind != FS_SCRIPT || !object)
        return false;
    Vec(object)->~Vector();
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::IsValueEqual(const void* objectA, const void* objectB) const
{
    if (m_StorageKind == FS_STATIC)
        return true;
    const Vector* a = Vec(objectA);
    const Vector* b = Vec(objectB);
    if (!a || !b)
        return a == b;
    if (a->size() != b->size())
        return false;
    for (size_t i = 0; i < a->size(); ++i)
    {
        if (!rtti::ValueEqual((*a)[i], (*b)[i]))
            return false;
    }
    return true;
}

template <class E> bool cClassVectorFieldImpl<E>::CopyValue(void* destination, const void* source)
{
    if (m_StorageKind == FS_STATIC)
        return true;
    Vector* to = Vec(destination);
    const Vector* from = Vec(source);
    if (!to || !from)
        return false;
    *to = *from;
    return true;
}
} // namespace ox
