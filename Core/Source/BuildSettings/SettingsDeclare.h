#pragma once

// Declaring the fields of the settings classes. The group (sub-category) and
// the name form a field's saved key; the category only places the field in
// the editor.

#include "BuildSettings/BuildSettings.h"
#include "RTTI/ClassFieldImpl.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ox::settings
{
struct SFieldSpec
{
    std::string_view m_Category;
    std::string_view m_Group;
    std::string_view m_Name;
    uint32_t m_Flags = 0;
};

inline std::shared_ptr<CClassField> Decorate(const std::shared_ptr<CClassField>& field,
                                             const SFieldSpec& spec)
{
    if (!field)
        return field;
    if (spec.m_Flags != 0)
        field << FieldFlags{spec.m_Flags};
    if (!spec.m_Category.empty())
        field << FieldCategory{std::string(spec.m_Category)};
    return field;
}

// A field of type T at the offset of an object of the declared class.
template <class T>
std::shared_ptr<CClassField> AddField(const std::shared_ptr<CClassTypeInfo>& type, size_t offset,
                                      const SFieldSpec& spec)
{
    std::shared_ptr<CClassField> field = type->AddField(
        rtti::MakeMemberField<T>(MakeFieldKey(type->GetName(), spec.m_Group, spec.m_Name), offset));
    return Decorate(field, spec);
}

// An editor button: a field without a value.
inline std::shared_ptr<CClassField> AddButton(const std::shared_ptr<CClassTypeInfo>& type,
                                              std::string_view category, std::string_view group,
                                              std::string_view name)
{
    std::shared_ptr<CClassField> field =
        type->AddField(MakeListField(MakeFieldKey(type->GetName(), group, name)));
    return Decorate(field, {category, group, name, BSF_BUTTON});
}
} // namespace ox::settings

// A member field of Class.
#define OX_SETTINGS_FIELD(type, Class, member, ...)                                                          \
    ::ox::settings::AddField<decltype(::ox::rtti::MemberTypeOf(&Class::member))>(                            \
        type, offsetof(Class, member), ::ox::settings::SFieldSpec{__VA_ARGS__})
