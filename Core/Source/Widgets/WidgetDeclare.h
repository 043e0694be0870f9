#pragma once

// Shared vocabulary of the widget declarations: the editor flags they use,
// the image file filter, and the adders of flag fields, action lists, object
// lists and command fields. Private to the widget module.

#include "RTTI/ClassFieldImpl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ox
{
struct SDragGestureEventInfo;
}

namespace ox::widgets
{
// Field flags the widget declarations set beyond the named ones.
constexpr uint32_t kEnumerated = 0x40;
constexpr uint32_t kCommand = 0x80000;

// The file picker filter of every image field.
extern const char* const kImageFilter;

// A flag field over the bits of the bool-fields word at wordOffset.
std::shared_ptr<CClassField> AddFlagField(const std::shared_ptr<CClassTypeInfo>& type, size_t wordOffset,
                                          const char* name, uint32_t mask);
// An action list: group "Events", flag 0x80, the action classes offered.
std::shared_ptr<CClassField> AddActionList(const std::shared_ptr<CClassTypeInfo>& type, const char* name);
// An object list of the named element class and its subclasses (no group).
std::shared_ptr<CClassField> AddObjectList(const std::shared_ptr<CClassTypeInfo>& type, const char* name,
                                           CClassField::ValueListFactory elements);
// A command field: a button in the editor that reports a change of itself.
std::shared_ptr<CClassField> AddCommand(const std::shared_ptr<CClassTypeInfo>& type, const char* name);
// Fires the object's void(bool) trigger of that name with the value, the
// object as sender; TR_NO_TRIGGER when the object has no such trigger.
int FireBoolTrigger(CRttiClass& object, std::string_view name, bool value);
// Fires the object's void(SDragGestureEventInfo*) trigger of that name with
// the record, the object as sender; TR_NO_TRIGGER without such a trigger.
int FireDragTrigger(CRttiClass& object, std::string_view name, SDragGestureEventInfo* drag);
// Marks a just-added string field as an image file name.
const std::shared_ptr<CClassField>& AsImageFile(const std::shared_ptr<CClassField>& field);
} // namespace ox::widgets
