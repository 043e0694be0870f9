#include "RTTI/RttiClass.h"

#include "RTTI/ClassField.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/ValueText.h"
#include "RTTI/Variant.h"
#include "Utilities/Log.h"

#include <atomic>

namespace ox
{
namespace rtti
{
bool DeclareRootFunctions(const std::shared_ptr<CClassTypeInfo>& type);

namespace
{
std::atomic<int> g_DefaultObjectDepth{0};
} // namespace

bool IsAddressAligned(const void* memory, size_t alignment)
{
    return alignment == 0 || (reinterpret_cast<uintptr_t>(memory) % alignment) == 0;
}

void BeginDefaultObject()
{
    ++g_DefaultObjectDepth;
}

void EndDefaultObject()
{
    --g_DefaultObjectDepth;
}
} // namespace rtti

OX_RTTI_IMPLEMENT_EX(CRttiClass, "CRttiClass", 0x4, nullptr)

CRttiClass::CRttiClass() = default;

CRttiClass::~CRttiClass()
{
    m_TypeInfoWrapper.OnDestructor(*this);
}

void CRttiClass::STypeInfoWrapper::OnDestructor(CRttiClass& owner)
{
    OX_ASSERT(&owner.m_TypeInfoWrapper == this);
    if (m_pTypeInfo)
    {
        std::shared_ptr<CClassTypeInfo> type = std::move(m_pTypeInfo);
        m_pTypeInfo.reset();
        type->OnInstanceDestroyed(owner);
    }
}

bool CRttiClass::IsCreatingDefaultObject()
{
    return rtti::g_DefaultObjectDepth.load() > 0;
}

bool CRttiClass::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    return rtti::DeclareRootFunctions(type);
}

std::shared_ptr<CClassTypeInfo> CRttiClass::GetStaticTypeInfoShared() const
{
    return GetStaticTypeInfo();
}

CClassTypeInfo* CRttiClass::GetStaticTypeInfoVirtual() const
{
    return GetStaticTypeInfoRaw();
}

std::shared_ptr<CClassTypeInfo> CRttiClass::GetTypeInfo() const
{
    if (m_TypeInfoWrapper.m_pTypeInfo)
    {
        return m_TypeInfoWrapper.m_pTypeInfo;
    }
    return GetStaticTypeInfoShared();
}

CClassTypeInfo* CRttiClass::GetTypeInfoRaw() const
{
    if (m_TypeInfoWrapper.m_pTypeInfo)
    {
        return m_TypeInfoWrapper.m_pTypeInfo.get();
    }
    return GetStaticTypeInfoVirtual();
}

const char* CRttiClass::GetClassName() const
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? type->GetName().c_str() : "";
}

bool CRttiClass::IsType(const CTypeInfo* type) const
{
    CClassTypeInfo* own = GetTypeInfoRaw();
    return type && own && own->IsType(type);
}

bool CRttiClass::IsType(const std::shared_ptr<const CClassTypeInfo>& type) const
{
    return IsType(type.get());
}

const std::string& CRttiClass::GetName() const
{
    static const std::string kEmpty;
    return kEmpty;
}

void CRttiClass::AssignName(std::string_view) {}

void CRttiClass::SetHidden(bool hidden)
{
    if (hidden)
        m_StateFlags |= OSF_HIDDEN;
    else
        m_StateFlags &= ~uint32_t(OSF_HIDDEN);
}

size_t CRttiClass::GetPropertyCount() const
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? type->GetFieldsCount() : 0;
}

std::shared_ptr<CClassField> CRttiClass::GetPropertyField(size_t index) const
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? type->GetField(index) : nullptr;
}

std::shared_ptr<CClassField> CRttiClass::FindPropertyField(std::string_view group,
                                                           std::string_view name) const
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? type->FindMemberByName(group, name) : nullptr;
}

bool CRttiClass::HasPropertyGroup(std::string_view group) const
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    if (!type)
    {
        return false;
    }
    for (const auto& field : type->GetFields())
    {
        if (field->GetGroup() == group)
            return true;
    }
    return false;
}

bool CRttiClass::GetPropertyText(std::string_view group, std::string_view name, std::string& out) const
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    CClassField* field = nullptr;
    if (type)
    {
        field = group.empty() ? type->FindFieldRaw(name) : type->FindMemberByName(group, name).get();
    }
    return field && field->ToString(this, out);
}

bool CRttiClass::SetPropertyText(std::string_view group, std::string_view name, const std::string& text,
                                 uint32_t word)
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    CClassField* field = nullptr;
    if (type)
    {
        field = group.empty() ? type->FindFieldRaw(name) : type->FindMemberByName(group, name).get();
    }
    return field && field->FromString(this, text, word);
}

namespace
{
template <class T>
bool ReadProperty(const CRttiClass& object, std::string_view group, std::string_view name, T& out)
{
    std::shared_ptr<CClassField> field = object.FindPropertyField(group, name);
    if (!field || field->IsVector())
    {
        return false;
    }
    VariantStorage storage;
    if (!field->BindVariant(const_cast<CRttiClass*>(&object), storage))
    {
        return false;
    }
    return storage.Get().Cast(out);
}
} // namespace

bool CRttiClass::GetIntProperty(std::string_view group, std::string_view name, int& out) const
{
    return ReadProperty(*this, group, name, out);
}

bool CRttiClass::GetDoubleProperty(std::string_view group, std::string_view name, double& out) const
{
    return ReadProperty(*this, group, name, out);
}

bool CRttiClass::GetStringProperty(std::string_view group, std::string_view name, std::string& out) const
{
    return ReadProperty(*this, group, name, out);
}

bool CRttiClass::GetGuidProperty(std::string_view group, std::string_view name, VELL_GUID& out) const
{
    return ReadProperty(*this, group, name, out);
}

std::shared_ptr<CClassField> CRttiClass::GetNullObject(std::string_view, std::string_view, bool&)
{
    return nullptr;
}

int CRttiClass::LoadMissingField(std::string_view, std::string_view, const std::string&)
{
    return 0;
}

bool CRttiClass::HasCustomData(bool) const
{
    return false;
}

bool CRttiClass::SaveCustomData(IStreamWriter&)
{
    return true;
}

bool CRttiClass::LoadCustomData(IStreamReader&, const SLoadContext&)
{
    return true;
}

std::vector<CClassField*> CRttiClass::CollectFieldsToSave(bool binary) const
{
    std::vector<CClassField*> fields;
    CollectFieldsToSave(binary, fields);
    return fields;
}

void CRttiClass::CollectFieldsToSave(bool binary, std::vector<CClassField*>& fields) const
{
    fields.clear();
    CClassTypeInfo* type = GetTypeInfoRaw();
    if (!type)
    {
        return;
    }
    const CRttiClass* defaults = type->GetDefaultObject();
    const auto& candidates = binary ? type->GetStoredFields() : type->GetFields();
    fields.reserve(candidates.size());
    for (const auto& field : candidates)
    {
        if (binary && !field->IsBinStorageAllowed())
        {
            OX_ASSERT(field->IsBinStorageAllowed());
            continue;
        }
        if (!binary && (field->GetFlags() & CFF_NO_XML))
            continue;
        if ((field->GetFlags() & CFF_ALWAYS_SAVE) || !defaults || !field->IsValueEqual(this, defaults))
            fields.push_back(field.get());
    }
}

VELL_GUID SLoadContext::Resolve(const VELL_GUID& stored) const
{
    VELL_GUID guid = stored;
    if (m_GuidReplacer)
    {
        auto it = m_GuidReplacer->find(stored);
        if (it != m_GuidReplacer->end())
            guid = it->second;
    }
    guid.m_word = m_CounterWord;
    return guid;
}

std::shared_ptr<CRttiClass> CRttiClass::HotReload(const std::shared_ptr<CClassTypeInfo>& newClass)
{
    if (newClass && GetTypeInfoRaw() == newClass.get())
    {
        return GetSelf();
    }
    return nullptr;
}

bool CRttiClass::IsReadyForRefresh() const
{
    return false;
}

void CRttiClass::RefreshAfterReload() {}

void CRttiClass::log(const char* text)
{
    static const char* const kFunction = "ox::CRttiClass::log";
    CClassTypeInfo* type = GetTypeInfoRaw();
    if (text && *text)
    {
        OX_LOG_INFO(kFunction, 0, "%s", text);
    }
    OX_LOG_INFO(kFunction, 0, "Log for object '%s':", GetName().c_str());
    OX_LOG_INFO(kFunction, 0, "   Class: %s%s", GetClassName(),
                type && type->IsScriptClass() ? " (scripted)" : "");
    OX_LOG_INFO(kFunction, 0, "   Guid: %s", GuidToString(m_GUID).c_str());
    OX_LOG_INFO(kFunction, 0, "   Flags: 0x%08X", m_StateFlags);
    OX_LOG_INFO(kFunction, 0, "   Bool Fields: 0x%08X", m_BoolFields);
}
} // namespace ox
