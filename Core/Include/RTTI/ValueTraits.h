#pragma once

// One set of overloads per reflected value type: its text form, its binary
// form, its equality and its copy. Fields, values and variants of one type all
// go through these, so that they print, parse, store and compare alike.
//
// Types: bool, char, unsigned char, short, unsigned short, int, unsigned int,
// int64_t, uint64_t, float, double, std::string, VELL_GUID, vec2, vec2i, vec3,
// color, quaternion, matrix3, matrix4, base_reference_ptr (every
// reference_ptr<T>), TypeRefPtrBase (every ClassRefPtr<T>) and
// CConstClassTypeInfoWeakPtr.

#include "RTTI/ClassRefPtr.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/ValueTypeLists.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ox
{
class ByteReader;
class ByteWriter;
class IStreamReader;
class IStreamWriter;
} // namespace ox

namespace ox::rtti
{
#define OX_RTTI_VALUE_TRAITS(T)                                                                              \
    /* Replaces out with the text form. */                                                                   \
    void ToText(const T& value, std::string& out);                                                           \
    /* Parses text into value; a text that does not parse gives the fallback. */                             \
    void FromText(std::string_view text, T& value);                                                          \
    /* The binary form, through a stream or in memory; the byte count moved. */                              \
    uint32_t WriteBinary(IStreamWriter& writer, const T& value);                                             \
    uint32_t WriteBinary(ByteWriter& writer, const T& value);                                                \
    uint32_t ReadBinary(IStreamReader& reader, T& value);                                                    \
    uint32_t ReadBinary(ByteReader& reader, T& value);                                                       \
    /* Exact equality (floats as numbers, GUID records on all 20 bytes). */                                  \
    bool ValueEqual(const T& a, const T& b);
OX_RTTI_VALUE_TYPES(OX_RTTI_VALUE_TRAITS)
#undef OX_RTTI_VALUE_TRAITS

// The largest byte count of a value's binary form (0x1FFFFF: variable).
template <class T> constexpr uint32_t kMaxBinarySize = 0x1FFFFF;
template <> inline constexpr uint32_t kMaxBinarySize<bool> = 1;
template <> inline constexpr uint32_t kMaxBinarySize<char> = 1;
template <> inline constexpr uint32_t kMaxBinarySize<unsigned char> = 1;
template <> inline constexpr uint32_t kMaxBinarySize<short> = 2;
template <> inline constexpr uint32_t kMaxBinarySize<unsigned short> = 2;
template <> inline constexpr uint32_t kMaxBinarySize<int> = 4;
template <> inline constexpr uint32_t kMaxBinarySize<unsigned int> = 4;
template <> inline constexpr uint32_t kMaxBinarySize<float> = 4;
template <> inline constexpr uint32_t kMaxBinarySize<color> = 4;
template <> inline constexpr uint32_t kMaxBinarySize<int64_t> = 8;
template <> inline constexpr uint32_t kMaxBinarySize<uint64_t> = 8;
template <> inline constexpr uint32_t kMaxBinarySize<double> = 8;
template <> inline constexpr uint32_t kMaxBinarySize<vec2> = 8;
template <> inline constexpr uint32_t kMaxBinarySize<vec2i> = 8;
template <> inline constexpr uint32_t kMaxBinarySize<vec3> = 12;
template <> inline constexpr uint32_t kMaxBinarySize<quaternion> = 16;
template <> inline constexpr uint32_t kMaxBinarySize<VELL_GUID> = 20;
template <> inline constexpr uint32_t kMaxBinarySize<base_reference_ptr> = 20;
template <class C> inline constexpr uint32_t kMaxBinarySize<reference_ptr<C>> = 20;
template <> inline constexpr uint32_t kMaxBinarySize<matrix3> = 36;
template <> inline constexpr uint32_t kMaxBinarySize<matrix4> = 64;
// Class names.
template <> inline constexpr uint32_t kMaxBinarySize<TypeRefPtrBase> = 512;
template <class C> inline constexpr uint32_t kMaxBinarySize<ClassRefPtr<C>> = 512;
template <> inline constexpr uint32_t kMaxBinarySize<CConstClassTypeInfoWeakPtr> = 512;
} // namespace ox::rtti
