#include "RTTI/ClassField.h"

#include "IO/ByteReader.h"
#include "IO/ByteWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/Value.h"
#include "RTTI/Variant.h"
#include "Utilities/Log.h"

#include <atomic>
#include <cmath>

namespace ox
{
namespace
{
std::atomic<uint32_t> g_NextFieldSerial{0};
} // namespace

std::string CombineFieldName(std::string_view group, std::string_view name)
{
    if (group.empty())
    {
        return std::string(name);
    }
    std::string combined;
    combined.reserve(group.size() + name.size() + 1);
    combined.append(group).append(".").append(name);
    return combined;
}

CClassField::CClassField(const SFieldKey& key, uint8_t storage, uint16_t offset, uint16_t linkedOffset)
    : m_SerialNumber(g_NextFieldSerial.fetch_add(1)), m_NameHash(key.m_NameHash),
      m_FullNameHash(key.m_FullNameHash), m_PathHash(key.m_PathHash), m_Offset(offset),
      m_LinkedOffset(linkedOffset), m_StorageKind(storage), m_Name(key.m_Name), m_Group(key.m_Group),
      m_FullName(CombineFieldName(key.m_Group, key.m_Name))
{
}

CClassField::CClassField(const SFieldKey& key, void* staticValue) : CClassField(key, FS_STATIC, 0, 0)
{
    m_pStaticValue = staticValue;
    m_Flags = 0x1001000;
}

CClassField::~CClassField() = default;

bool CClassField::IsVector() const
{
    return false;
}

bool CClassField::ResetToDefault(void* object)
{
    CRttiClass* defaults = m_pOwnerClassUnsafe ? m_pOwnerClassUnsafe->GetDefaultObject() : nullptr;
    if (!defaults || !object)
    {
        return false;
    }
    return CopyValue(object, defaults);
}

bool CClassField::IsEqualToVariant(const void*, const CVariant&) const
{
    return false;
}

bool CClassField::IsReferenceTo(const void*, const CRttiClass&) const
{
    return false;
}

bool CClassField::IsEqualTo(const void*, const CClassField&, const void*) const
{
    return false;
}

void* CClassField::GetValuePtr(void*) const
{
    return nullptr;
}

bool CClassField::SetValue(void*, const void*, uint32_t)
{
    return false;
}

void CClassField::RemapReferences(void*, const GuidMap&) {}

bool CClassField::IsValueInitialized(void* object) const
{
    if (m_BasicType < BT_BOOL || m_BasicType > BT_DOUBLE)
    {
        return true;
    }
    if ((m_Type.m_Qualifier & 0x1F4) != 0 || (m_Flags & CFF_OUTSIDE_OBJECT))
    {
        return true;
    }
    std::shared_ptr<CTypeInfo> type = GetTypeInfo();
    OX_ASSERT(type && type->GetSize());
    const auto* bytes = static_cast<const unsigned char*>(GetStoragePtr(object));
    if (!bytes)
    {
        return true;
    }
    const size_t size = type ? type->GetSize() : 0;
    if (size == 0)
    {
        return false;
    }
    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != 0xFE)
            return true;
    }
    return false;
}

bool CClassField::SetFromVariant(void*, const CVariant&, uint32_t)
{
    return false;
}

bool CClassField::FromStringMapped(void*, const std::string&, uint32_t, const GuidMap&)
{
    return false;
}

bool CClassField::FromString(void*, const std::string&, uint32_t)
{
    return false;
}

bool CClassField::BindVariant(void*, VariantStorage&)
{
    return false;
}

bool CClassField::ToString(const void*, std::string&) const
{
    return false;
}

std::shared_ptr<IValue> CClassField::CreateValue() const
{
    return nullptr;
}

uint32_t CClassField::SetFromBinary(void*, IStreamReader&)
{
    return 0;
}

uint32_t CClassField::PushBackFromBinary(void*, IStreamReader&)
{
    return 0;
}

uint32_t CClassField::SaveToBinary(const void*, IStreamWriter&) const
{
    return 0;
}

uint32_t CClassField::SetFromBytes(void* object, ByteReader& reader)
{
    auto stream = Util::CreateMemoryStream(reader.GetCurrent(), reader.GetRemaining(), false, false, nullptr);
    auto streamReader = stream ? Util::CreateStreamReader(stream, false) : nullptr;
    if (!streamReader)
    {
        return 0;
    }
    const uint32_t consumed = SetFromBinary(object, *streamReader);
    return reader.Skip(consumed);
}

uint32_t CClassField::SaveToBytes(const void* object, ByteWriter& writer) const
{
    auto stream = Util::CreateMemoryStream();
    auto streamWriter = stream ? Util::CreateStreamWriter(stream, false) : nullptr;
    if (!streamWriter)
    {
        return 0;
    }
    SaveToBinary(object, *streamWriter);
    return writer.Write(stream->GetData(), stream->GetSize());
}

bool CClassField::InsertEmpty(void*, uint32_t)
{
    return false;
}

bool CClassField::InsertString(void*, uint32_t, const std::string&, uint32_t)
{
    return false;
}

bool CClassField::Insert(void*, uint32_t, const void*, uint32_t)
{
    return false;
}

bool CClassField::PushBackString(void*, const std::string&, uint32_t)
{
    return false;
}

bool CClassField::PushBack(void*, const void*, uint32_t)
{
    return false;
}

bool CClassField::SetElementString(void*, uint32_t, const std::string&, uint32_t)
{
    return false;
}

bool CClassField::SetElement(void*, uint32_t, const void*, uint32_t)
{
    return false;
}

bool CClassField::GetElementString(const void*, uint32_t, std::string&) const
{
    return false;
}

bool CClassField::GetElement(const void*, uint32_t, void*) const
{
    return false;
}

bool CClassField::PopBack(void*)
{
    return false;
}

bool CClassField::Resize(void*, uint32_t)
{
    return false;
}

bool CClassField::Erase(void*, uint32_t)
{
    return false;
}

bool CClassField::MoveForward(void*, uint32_t)
{
    return false;
}

bool CClassField::MoveBack(void*, uint32_t)
{
    return false;
}

uint32_t CClassField::GetElementCount(const void*) const
{
    return 0;
}

bool CClassField::InitField(const CClassTypeInfo& scope)
{
    OX_ASSERT(m_GUID.IsEmpty() == !scope.IsScriptClass());
    if (scope.IsScriptClass())
    {
        m_ScriptMarks |= 1;
    }
    else
    {
        m_GUID = GenerateGuid("CClassField", scope.GetName(), m_FullName, m_PathHash);
    }
    m_VariantKind = 0;
    m_BasicType = 0;
    if (m_Flags & CFF_LIST)
    {
        m_Flags |= CFF_0x20;
        m_VariantKind = 1;
    }
    if (m_StorageKind == FS_STATIC)
    {
        m_Flags |= 0x1001C20;
        OX_ASSERT(m_Offset == 0);
        OX_ASSERT(m_LinkedOffset == 0);
    }
    std::shared_ptr<CTypeInfo> type = m_Type.m_Type.lock();
    if (!type)
    {
        m_Flags |= CFF_DISABLE_SERIALIZE;
        return true;
    }
    const uint32_t basic = type->GetBasicType();
    if (basic == BT_FLOAT || basic == BT_DOUBLE)
    {
        m_Step = 0.01f;
    }
    const uint32_t qualifier = m_Type.m_Qualifier;
    if (qualifier & (TQ_REFERENCE | TQ_POINTER | TQ_SHARED_PTR | 0x40))
    {
        m_Flags |= CFF_DISABLE_SERIALIZE;
        return true;
    }
    if (qualifier & TQ_VECTOR)
    {
        m_Flags |= CFF_0x20;
        m_VariantKind = 0x80;
    }
    if (qualifier & TQ_OBJECT_REFERENCE)
    {
        m_VariantKind |= 7;
        m_BasicType = BT_OBJECT_REFERENCE;
        return true;
    }
    m_VariantKind |= type->GetVariantKind();
    m_BasicType = basic;
    if (basic == BT_STRING)
    {
        if (m_Flags & CFF_FILENAME)
            m_VariantKind = 12;
        else if (m_Flags & CFF_TEXT)
            m_VariantKind = 14;
        else if (m_Flags & CFF_TEXT3)
            m_VariantKind = 13;
        if (qualifier & TQ_VECTOR)
            m_VariantKind |= 0x80;
    }
    else
    {
        m_Flags &= ~uint32_t(CFF_FILENAME | CFF_TEXT | CFF_TEXT3);
    }
    switch (basic)
    {
    case BT_BYTE:
    case BT_INT16:
    case BT_UINT16:
    case BT_INT32:
    case BT_UINT32:
    case BT_INT64:
    case BT_UINT64:
    case BT_VEC2I:
        m_Precision = 0;
        m_Step = m_Step == FLT_MAX ? 1.0f : std::max(1.0f, std::floor(m_Step));
        break;
    case BT_FLOAT:
    case BT_DOUBLE:
    case BT_VEC2:
    case BT_VEC3:
    case BT_COLOR:
        if (m_Precision == -1)
            m_Precision = 2;
        if (m_Step == FLT_MAX)
            m_Step = 0.1f;
        break;
    default:
        m_Precision = 0;
        m_Step = 0.0f;
        break;
    }
    return true;
}

void* CClassField::GetStoragePtr(void*) const
{
    return nullptr;
}

bool CClassField::ConstructValue(void*)
{
    return false;
}

bool CClassField::DestructValue(void*)
{
    return false;
}

bool CClassField::IsValueEqual(const void*, const void*) const
{
    return true;
}

bool CClassField::CopyValue(void*, const void*)
{
    return false;
}

std::shared_ptr<CClassTypeInfo> CClassField::GetScopeClass() const
{
    return m_pScopeClass.lock();
}

CClassTypeInfo* CClassField::GetScopeClassUnsafe() const
{
    OX_ASSERT(m_pOwnerClassUnsafe == GetScopeClass().get());
    return m_pOwnerClassUnsafe;
}

std::shared_ptr<CTypeInfo> CClassField::GetTypeInfo() const
{
    return m_Type.m_Type.lock();
}

const std::string& CClassField::GetLabel(const void* object)
{
    if (m_LabelCallback)
    {
        m_Label = m_LabelCallback(object, *this);
        return m_Label;
    }
    return m_Name;
}

uint32_t CClassField::GetMaxFieldSize() const
{
    OX_ASSERT(m_MaxFieldSize);
    return m_MaxFieldSize;
}

void CClassField::AddFlags(uint32_t flags)
{
    if (m_BasicType == BT_STRING)
    {
        if (flags & CFF_FILENAME)
            m_VariantKind = 12;
        else if (flags & CFF_TEXT)
            m_VariantKind = 14;
        else if (flags & CFF_TEXT3)
            m_VariantKind = 13;
        if ((flags & (CFF_FILENAME | CFF_TEXT | CFF_TEXT3)) && (m_Type.m_Qualifier & TQ_VECTOR))
            m_VariantKind |= 0x80;
    }
    else
    {
        flags &= ~uint32_t(CFF_FILENAME | CFF_TEXT | CFF_TEXT3);
    }
    if (flags & CFF_LIST)
    {
        m_VariantKind = 1;
        flags |= CFF_0x20;
    }
    m_Flags |= flags;
}

bool CClassField::IsScriptWritable() const
{
    if (m_Flags & CFF_SCRIPT_READ_ONLY)
    {
        return false;
    }
    return !((m_Flags & CFF_HIDDEN) && !(m_Flags & CFF_SCRIPT_LISTED));
}
} // namespace ox
