#include "BuildSettings/BuildSettings.h"

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/TypeInfo.h"

#include <string>

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings, "CBuildSettings", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_Root, "CBuildSettings_Root", 0)

bool CBuildSettings::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildSettings_Root::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool IsField(const CClassField& field, std::string_view group, std::string_view name)
{
    return field.GetName() == name && field.GetGroup() == group;
}

bool CBuildSettings::SetName(std::string_view name)
{
    std::string normalized(name);
    for (size_t at = normalized.find("__"); at != std::string::npos; at = normalized.find("__", at))
    {
        normalized.erase(at, 1);
    }
    return Super::SetName(normalized);
}

void CBuildSettings::GetCreatableChildren(std::vector<SCreatableChild>&) const {}

void CBuildSettings::ApplyPlatformDefaults() {}

void CBuildSettings::SetPropertyDisabled(std::string_view group, std::string_view name, bool disabled)
{
    const std::string key = CombineFieldName(group, name);
    if (disabled)
        m_DisabledProperties.insert(key);
    else
        m_DisabledProperties.erase(key);
}

bool CBuildSettings::IsPropertyDisabled(std::string_view group, std::string_view name) const
{
    return m_DisabledProperties.count(CombineFieldName(group, name)) != 0;
}

CClassField* CBuildSettings::FindField(std::string_view group, std::string_view name) const
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? type->FindMemberByName(group, name).get() : nullptr;
}

namespace
{
// The field's value when it is a plain value of type T.
template <class T> T* TypedValue(CClassField* field, CBuildSettings& object)
{
    if (!field || field->IsVector() || field->GetTypeInfo().get() != GetTypeInfoRaw<T>())
        return nullptr;
    return static_cast<T*>(field->GetValuePtr(&object));
}

template <class T> bool SetTypedProperty(CBuildSettings& object, CClassField* field, const T& value)
{
    T* stored = TypedValue<T>(field, object);
    if (!stored)
        return false;
    if (*stored != value)
    {
        *stored = value;
        object.OnPropertyChange(*field);
    }
    return true;
}
} // namespace

bool CBuildSettings::SetIntProperty(std::string_view group, std::string_view name, int32_t value)
{
    return SetTypedProperty<int32_t>(*this, FindField(group, name), value);
}

bool CBuildSettings::SetBoolProperty(std::string_view group, std::string_view name, bool value)
{
    return SetTypedProperty<bool>(*this, FindField(group, name), value);
}

void CBuildSettings::ReportAllFieldsChanged()
{
    CClassTypeInfo* type = GetTypeInfoRaw();
    if (!type)
        return;
    const bool wasRefreshing = m_RefreshingFields;
    m_RefreshingFields = true;
    const std::vector<std::shared_ptr<CClassField>> fields = type->GetFields();
    for (const std::shared_ptr<CClassField>& field : fields)
    {
        NotifyFieldChanged(field);
    }
    m_RefreshingFields = wasRefreshing;
}
} // namespace ox
