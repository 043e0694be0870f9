#pragma once

// Field descriptors of script classes: one value of a basic type, a vector of
// them, or an object reference (single or vector) to objects of a class. Their
// values live in the script data block of each instance (storage kind 4), so
// each maker also answers the size and alignment of the value's slot there;
// the class lays the slots out and sets the offsets.

#include <cstdint>
#include <memory>
#include <string_view>

namespace ox
{
class CClassField;
class CClassTypeInfo;
struct SFieldKey;

// Script fields have no member identity: path hash 0, the name hash and the
// hash of the combined name.
SFieldKey MakeScriptFieldKey(std::string_view name, std::string_view group);

// The field of a value type by its basic type number (EBasicType: 2 to 12, 14
// to 19, 21 to 23); empty for any other number and for a vector of bool, and
// then size and alignment are left untouched.
std::shared_ptr<CClassField> MakeScriptValueField(uint32_t basicType, std::string_view name,
                                                  std::string_view group, bool vector, uint16_t& size,
                                                  uint16_t& alignment);
// An object reference field (single or vector) to objects of the class.
std::shared_ptr<CClassField> MakeScriptReferenceField(const std::shared_ptr<CClassTypeInfo>& referencedClass,
                                                      std::string_view name, std::string_view group,
                                                      bool vector, uint16_t& size, uint16_t& alignment);

// The alignment that satisfies both: equal values stay, the larger when it is
// a multiple of the smaller, else their product.
uint32_t CombineAlignment(uint32_t a, uint32_t b);
} // namespace ox
