#pragma once

// Declaring the fields of the project classes: the attribute words of their
// property sheets and one macro that adds a member field with its attributes.

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/ClassTypeInfo.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace ox::project
{
// Field attributes of the project's property sheets.
constexpr uint32_t PFF_HIDDEN = CFF_HIDDEN;
constexpr uint32_t PFF_FILE = CFF_FILENAME;
constexpr uint32_t PFF_TEXT = CFF_TEXT;
// The editor offers the value from a list of choices.
constexpr uint32_t PFF_LIST = 0x40;
// The child objects of a class, edited in place; no value of its own.
constexpr uint32_t PFF_OBJECTS = CFF_LIST;
constexpr uint32_t PFF_NOT_SAVED = CFF_NO_BINARY;
// A bool shown as a command button.
constexpr uint32_t PFF_BUTTON = 0x80000;

// Names from data are compared ignoring ASCII case (data is authored on
// Windows).
inline bool EqualsAsciiNoCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Classes of the project tree whose own fields are offered as a list.
constexpr uint32_t kProjectClass = CF_FIELDS_AS_LIST;
// Data-only classes (resources, definitions, porting settings).
constexpr uint32_t kDataClass = 0x8;
// The roots of the project and resources trees.
constexpr uint32_t kRootClass = 0x10;

// Adds a child-object list field; its entries are the children of the
// object's group of that name.
inline std::shared_ptr<CClassField> AddObjectList(const std::shared_ptr<CClassTypeInfo>& type,
                                                  std::string_view group, std::string_view name)
{
    return type->AddField(MakeListField(MakeFieldKey(type->GetName(), group, name)))
           << FieldFlags{PFF_OBJECTS};
}

// Adds a bit of the object's flags word as a field.
inline std::shared_ptr<CClassField> AddFlagBit(const std::shared_ptr<CClassTypeInfo>& type, size_t offset,
                                               std::string_view group, std::string_view name, uint32_t mask)
{
    return type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(
        MakeFieldKey(type->GetName(), group, name), static_cast<uint16_t>(offset), mask));
}
} // namespace ox::project

// Adds member `member` of Class under (group, name), then the attribute flags.
#define OX_PROJECT_FIELD(type, Class, member, group, name, flags)                                            \
    ((type)->AddField(OX_RTTI_FIELD(type, Class, member, group, name)) << ::ox::FieldFlags{flags})

// The declaration routine of a class that declares no member of its own.
#define OX_PROJECT_DECLARES_NOTHING(Class)                                                                   \
    bool Class::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)                                      \
    {                                                                                                        \
        return true;                                                                                         \
    }
