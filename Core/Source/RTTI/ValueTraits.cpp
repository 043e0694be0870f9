#include "RTTI/ValueTraits.h"

#include "IO/ByteReader.h"
#include "IO/ByteWriter.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "Utilities/VarUInt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace ox::rtti
{
namespace
{
// Reads a fixed number of values; the target is written only when every one
// of them arrived, so a cut-off stream leaves the previous value.
template <class Reader, class Scalar, size_t N> uint32_t ReadScalars(Reader& reader, Scalar (&out)[N])
{
    Scalar values[N];
    uint32_t total = 0;
    for (size_t i = 0; i < N; ++i)
    {
        const uint32_t got = reader.Read(values[i]);
        total += got;
        if (got != sizeof(Scalar))
            return total;
    }
    std::copy(values, values + N, out);
    return total;
}

template <class Writer, size_t N> uint32_t WriteFloats(Writer& writer, const float (&values)[N])
{
    uint32_t total = 0;
    for (float value : values)
        total += writer.Write(value);
    return total;
}

// One channel of the packed colour word. Components outside [0, 1] are clamped
// first: without it a channel above 1 would carry into its neighbour's byte.
uint32_t ColorChannel(float component)
{
    if (!(component > 0.0f)) // also NaN
        return 0;
    if (component >= 1.0f)
        return 255;
    return static_cast<uint32_t>(component * 255.0f);
}

float ChannelValue(uint32_t word, int shift)
{
    return static_cast<float>((word >> shift) & 0xFFu) / 255.0f;
}

std::string_view NameOf(const std::shared_ptr<const CClassTypeInfo>& type)
{
    return type ? std::string_view(type->GetName()) : std::string_view();
}

// A compact length, then the bytes. The length comes from the data: the bytes
// are read in chunks as they arrive instead of being reserved up front, and a
// cut-off or malformed string leaves the target as it was.
template <class Reader> uint32_t ReadCompactText(Reader& reader, std::string& value)
{
    if constexpr (std::is_same_v<Reader, ByteReader>)
    {
        // In memory the length is checked against the bytes there are, and
        // the text is taken in one piece.
        if (reader.GetRemaining() != 0)
        {
            const uint8_t* bytes = reader.GetCurrent();
            const uint32_t prefixLength = Util::VarUIntLength(bytes[0]);
            uint32_t length = 0;
            if (prefixLength <= 5 && prefixLength <= reader.GetRemaining() &&
                Util::DecodeVarUInt(length, prefixLength, bytes) == prefixLength &&
                length <= reader.GetRemaining() - prefixLength)
            {
                value.assign(reinterpret_cast<const char*>(bytes + prefixLength), length);
                reader.Skip(prefixLength + length);
                return prefixLength + length;
            }
        }
        // Cut off or malformed: the stream path below reports it the same way.
    }
    uint8_t prefix[5] = {};
    if (reader.Read(prefix[0]) != 1)
        return 0;
    const uint32_t prefixLength = Util::VarUIntLength(prefix[0]);
    if (prefixLength > sizeof(prefix))
    {
        OX_LOG_ERROR("ox::rtti::ReadBinary", 0, "Invalid string length prefix 0x%02X.", prefix[0]);
        return 1;
    }
    uint32_t consumed = 1;
    for (uint32_t i = 1; i < prefixLength; ++i)
    {
        if (reader.Read(prefix[i]) != 1)
        {
            OX_LOG_ERROR("ox::rtti::ReadBinary", 0, "String length cut off after %u bytes.", consumed);
            return consumed;
        }
        ++consumed;
    }
    uint32_t length = 0;
    Util::DecodeVarUInt(length, prefixLength, prefix);

    std::string text;
    char chunk[1024];
    uint32_t remaining = length;
    while (remaining != 0)
    {
        const uint32_t got = reader.Read(chunk, std::min<uint32_t>(remaining, sizeof(chunk)));
        if (got == 0)
        {
            OX_LOG_ERROR("ox::rtti::ReadBinary", 0, "String of %u bytes cut off after %u bytes.", length,
                         length - remaining);
            return consumed + (length - remaining);
        }
        text.append(chunk, got);
        remaining -= got;
    }
    value = std::move(text);
    return consumed + length;
}
} // namespace

// --- bool --------------------------------------------------------------------------

void ToText(const bool& value, std::string& out)
{
    out = BoolToString(value);
}

void FromText(std::string_view text, bool& value)
{
    bool parsed = false;
    value = StringToBool(text.data(), text.size(), parsed) && parsed;
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const bool& value)
{
    return writer.Write(value);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, bool& value)
{
    return reader.Read(value);
}

bool ValueEqual(const bool& a, const bool& b)
{
    return a == b;
}

// --- Integers ------------------------------------------------------------------------
// The narrow types print through the int form and keep the low bits of what
// the int parser gives; unsigned types print their bits as signed numbers.

void ToText(const char& value, std::string& out)
{
    out = IntToString(static_cast<signed char>(value));
}

void FromText(std::string_view text, char& value)
{
    value = static_cast<char>(StringToInt(text.data(), text.size()));
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const char& value)
{
    return writer.Write(static_cast<uint8_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, char& value)
{
    uint8_t byte = 0;
    const uint32_t got = reader.Read(byte);
    if (got == 1)
        value = static_cast<char>(byte);
    return got;
}

bool ValueEqual(const char& a, const char& b)
{
    return a == b;
}

void ToText(const unsigned char& value, std::string& out)
{
    out = IntToString(value);
}

void FromText(std::string_view text, unsigned char& value)
{
    value = static_cast<unsigned char>(StringToInt(text.data(), text.size()));
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const unsigned char& value)
{
    return writer.Write(static_cast<uint8_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, unsigned char& value)
{
    return reader.Read(value);
}

bool ValueEqual(const unsigned char& a, const unsigned char& b)
{
    return a == b;
}

void ToText(const short& value, std::string& out)
{
    out = IntToString(value);
}

void FromText(std::string_view text, short& value)
{
    value = static_cast<short>(StringToInt(text.data(), text.size()));
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const short& value)
{
    return writer.Write(static_cast<uint16_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, short& value)
{
    uint16_t bits = 0;
    const uint32_t got = reader.Read(bits);
    if (got == sizeof(bits))
        value = static_cast<short>(bits);
    return got;
}

bool ValueEqual(const short& a, const short& b)
{
    return a == b;
}

void ToText(const unsigned short& value, std::string& out)
{
    out = IntToString(value);
}

void FromText(std::string_view text, unsigned short& value)
{
    value = static_cast<unsigned short>(StringToInt(text.data(), text.size()));
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const unsigned short& value)
{
    return writer.Write(static_cast<uint16_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, unsigned short& value)
{
    return reader.Read(value);
}

bool ValueEqual(const unsigned short& a, const unsigned short& b)
{
    return a == b;
}

void ToText(const int& value, std::string& out)
{
    out = IntToString(value);
}

void FromText(std::string_view text, int& value)
{
    value = StringToInt(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const int& value)
{
    return writer.Write(static_cast<int32_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, int& value)
{
    return reader.Read(value);
}

bool ValueEqual(const int& a, const int& b)
{
    return a == b;
}

void ToText(const unsigned int& value, std::string& out)
{
    out = IntToString(static_cast<int>(value));
}

void FromText(std::string_view text, unsigned int& value)
{
    // Saved texts hold the bits as a signed number ("-1"), hand-written data the
    // unsigned one ("4294967295"): both name the same bits; anything outside
    // either range is not a number of this type.
    const int64_t wide = StringToInt64(text.data(), text.size());
    value =
        wide >= INT32_MIN && wide <= static_cast<int64_t>(UINT32_MAX) ? static_cast<unsigned int>(wide) : 0u;
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const unsigned int& value)
{
    return writer.Write(static_cast<uint32_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, unsigned int& value)
{
    return reader.Read(value);
}

bool ValueEqual(const unsigned int& a, const unsigned int& b)
{
    return a == b;
}

void ToText(const int64_t& value, std::string& out)
{
    out = Int64ToString(value);
}

void FromText(std::string_view text, int64_t& value)
{
    value = StringToInt64(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const int64_t& value)
{
    return writer.Write(value);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, int64_t& value)
{
    return reader.Read(value);
}

bool ValueEqual(const int64_t& a, const int64_t& b)
{
    return a == b;
}

void ToText(const uint64_t& value, std::string& out)
{
    out = Int64ToString(static_cast<int64_t>(value));
}

void FromText(std::string_view text, uint64_t& value)
{
    value = static_cast<uint64_t>(StringToInt64(text.data(), text.size()));
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const uint64_t& value)
{
    return writer.Write(static_cast<int64_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, uint64_t& value)
{
    int64_t bits = 0;
    const uint32_t got = reader.Read(bits);
    if (got == sizeof(bits))
        value = static_cast<uint64_t>(bits);
    return got;
}

bool ValueEqual(const uint64_t& a, const uint64_t& b)
{
    return a == b;
}

// --- Floating point --------------------------------------------------------------------

void ToText(const float& value, std::string& out)
{
    out = FloatToString(value);
}

void FromText(std::string_view text, float& value)
{
    value = StringToFloat(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const float& value)
{
    return writer.Write(value);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, float& value)
{
    return reader.Read(value);
}

bool ValueEqual(const float& a, const float& b)
{
    return a == b;
}

void ToText(const double& value, std::string& out)
{
    out = FloatToString(value);
}

void FromText(std::string_view text, double& value)
{
    value = StringToDouble(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const double& value)
{
    return writer.Write(std::bit_cast<int64_t>(value));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, double& value)
{
    int64_t bits = 0;
    const uint32_t got = reader.Read(bits);
    if (got == sizeof(bits))
        value = std::bit_cast<double>(bits);
    return got;
}

bool ValueEqual(const double& a, const double& b)
{
    return a == b;
}

// --- std::string -------------------------------------------------------------------------

void ToText(const std::string& value, std::string& out)
{
    out = value;
}

void FromText(std::string_view text, std::string& value)
{
    value.assign(text);
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const std::string& value)
{
    return writer.WriteCompactString(value);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, std::string& value)
{
    return ReadCompactText(reader, value);
}

bool ValueEqual(const std::string& a, const std::string& b)
{
    return a == b;
}

// --- VELL_GUID -----------------------------------------------------------------------------

void ToText(const VELL_GUID& value, std::string& out)
{
    out = GuidToString(value);
}

void FromText(std::string_view text, VELL_GUID& value)
{
    value = StringToGuid(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const VELL_GUID& value)
{
    return writer.Write(value);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, VELL_GUID& value)
{
    VELL_GUID read;
    const uint32_t got = reader.Read(read);
    if (got == 20)
        value = read;
    return got;
}

bool ValueEqual(const VELL_GUID& a, const VELL_GUID& b)
{
    return SameRecord(a, b);
}

// --- Vectors, colours, quaternions, matrices -------------------------------------------------

void ToText(const vec2& value, std::string& out)
{
    out = Vec2ToString(value);
}

void FromText(std::string_view text, vec2& value)
{
    value = StringToVec2(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const vec2& value)
{
    return WriteFloats(writer, {value.x, value.y});
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, vec2& value)
{
    float values[2] = {value.x, value.y};
    const uint32_t got = ReadScalars(reader, values);
    value = vec2{values[0], values[1]};
    return got;
}

bool ValueEqual(const vec2& a, const vec2& b)
{
    return a == b;
}

void ToText(const vec2i& value, std::string& out)
{
    out = PointToString(value);
}

void FromText(std::string_view text, vec2i& value)
{
    value = StringToPoint(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const vec2i& value)
{
    return writer.Write(value.x) + writer.Write(value.y);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, vec2i& value)
{
    int32_t values[2] = {value.x, value.y};
    const uint32_t got = ReadScalars(reader, values);
    value = vec2i{values[0], values[1]};
    return got;
}

bool ValueEqual(const vec2i& a, const vec2i& b)
{
    return a == b;
}

void ToText(const vec3& value, std::string& out)
{
    out = Vec3ToString(value);
}

void FromText(std::string_view text, vec3& value)
{
    value = StringToVec3(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const vec3& value)
{
    return WriteFloats(writer, {value.x, value.y, value.z});
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, vec3& value)
{
    float values[3] = {value.x, value.y, value.z};
    const uint32_t got = ReadScalars(reader, values);
    value = vec3{values[0], values[1], values[2]};
    return got;
}

bool ValueEqual(const vec3& a, const vec3& b)
{
    return a == b;
}

void ToText(const color& value, std::string& out)
{
    out = ColorToString(value);
}

void FromText(std::string_view text, color& value)
{
    value = StringToColor(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const color& value)
{
    const uint32_t word = ColorChannel(value.a) << 24 | ColorChannel(value.r) << 16 |
                          ColorChannel(value.g) << 8 | ColorChannel(value.b);
    return writer.Write(word);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, color& value)
{
    uint32_t word = 0;
    const uint32_t got = reader.Read(word);
    if (got == sizeof(word))
        value = color{ChannelValue(word, 16), ChannelValue(word, 8), ChannelValue(word, 0),
                      ChannelValue(word, 24)};
    return got;
}

bool ValueEqual(const color& a, const color& b)
{
    return a == b;
}

void ToText(const quaternion& value, std::string& out)
{
    out = QuaternionToString(value);
}

void FromText(std::string_view text, quaternion& value)
{
    value = StringToQuaternion(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const quaternion& value)
{
    return WriteFloats(writer, {value.x, value.y, value.z, value.w});
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, quaternion& value)
{
    float values[4] = {value.x, value.y, value.z, value.w};
    const uint32_t got = ReadScalars(reader, values);
    value = quaternion{values[0], values[1], values[2], values[3]};
    return got;
}

bool ValueEqual(const quaternion& a, const quaternion& b)
{
    return a == b;
}

void ToText(const matrix3& value, std::string& out)
{
    out = Matrix3ToString(value);
}

void FromText(std::string_view text, matrix3& value)
{
    value = StringToMatrix3(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const matrix3& value)
{
    return WriteFloats(writer, value.m);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, matrix3& value)
{
    return ReadScalars(reader, value.m);
}

bool ValueEqual(const matrix3& a, const matrix3& b)
{
    return a == b;
}

void ToText(const matrix4& value, std::string& out)
{
    out = Matrix4ToString(value);
}

void FromText(std::string_view text, matrix4& value)
{
    value = StringToMatrix4(text.data(), text.size());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const matrix4& value)
{
    return WriteFloats(writer, value.m);
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, matrix4& value)
{
    return ReadScalars(reader, value.m);
}

bool ValueEqual(const matrix4& a, const matrix4& b)
{
    return a == b;
}

// --- Object references -----------------------------------------------------------------------
// Every setter writes the record and empties the cached target, so that the
// next lock finds the object again by its GUID.

void ToText(const base_reference_ptr& value, std::string& out)
{
    out = GuidToString(value.GetGuid());
}

void FromText(std::string_view text, base_reference_ptr& value)
{
    value.SetGuid(StringToGuid(text.data(), text.size()));
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const base_reference_ptr& value)
{
    return writer.Write(value.GetGuid());
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, base_reference_ptr& value)
{
    value.ClearCache();
    VELL_GUID read;
    const uint32_t got = reader.Read(read);
    if (got == 20)
        value.SetGuid(read);
    return got;
}

bool ValueEqual(const base_reference_ptr& a, const base_reference_ptr& b)
{
    return SameRecord(a.GetGuid(), b.GetGuid());
}

// --- Class references ------------------------------------------------------------------------

void ToText(const TypeRefPtrBase& value, std::string& out)
{
    out.assign(NameOf(value.LockAs(nullptr)));
}

void FromText(std::string_view text, TypeRefPtrBase& value)
{
    // The name fills a fresh, empty reference, so a name that no class has
    // gives an empty reference rather than keeping the previous class.
    TypeRefPtrBase found;
    if (CRTTISystem* registry = CRTTISystem::Get())
        registry->AssignClassRefByName(text, found);
    if (!SameIdentity(value.GetTypeGuid(), found.GetTypeGuid()))
        value.SetTypeGuid(found.GetTypeGuid());
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const TypeRefPtrBase& value)
{
    return writer.WriteCompactString(std::string(NameOf(value.LockAs(nullptr))));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, TypeRefPtrBase& value)
{
    std::string name;
    const uint32_t got = ReadCompactText(reader, name);
    if (name.empty())
        return got;
    CRTTISystem* registry = CRTTISystem::Get();
    if (registry == nullptr || !registry->AssignClassRefByName(name, value))
        OX_LOG_WARNING("ox::rtti::ReadBinary", 0, "Class reference to unknown class '%s' left unchanged.",
                       name.c_str());
    return got;
}

bool ValueEqual(const TypeRefPtrBase& a, const TypeRefPtrBase& b)
{
    return SameIdentity(a.GetTypeGuid(), b.GetTypeGuid());
}

void ToText(const CConstClassTypeInfoWeakPtr& value, std::string& out)
{
    out.assign(NameOf(value.lock()));
}

void FromText(std::string_view text, CConstClassTypeInfoWeakPtr& value)
{
    CRTTISystem* registry = CRTTISystem::Get();
    value = registry != nullptr ? registry->FindTypeByName(text, false) : nullptr;
}

template <class Writer> uint32_t WriteBinaryAny(Writer& writer, const CConstClassTypeInfoWeakPtr& value)
{
    return writer.WriteCompactString(std::string(NameOf(value.lock())));
}

template <class Reader> uint32_t ReadBinaryAny(Reader& reader, CConstClassTypeInfoWeakPtr& value)
{
    std::string name;
    const uint32_t got = ReadCompactText(reader, name);
    if (name.empty())
        return got;
    FromText(name, value);
    if (value.expired())
        OX_LOG_WARNING("ox::rtti::ReadBinary", 0, "Class pointer to unknown class '%s' is empty.",
                       name.c_str());
    return got;
}

bool ValueEqual(const CConstClassTypeInfoWeakPtr& a, const CConstClassTypeInfoWeakPtr& b)
{
    return a.lock() == b.lock();
}

// The binary forms through a stream and through memory: one body each.
#define OX_RTTI_BINARY_FORMS(T)                                                                              \
    uint32_t WriteBinary(IStreamWriter& writer, const T& value)                                              \
    {                                                                                                        \
        return WriteBinaryAny(writer, value);                                                                \
    }                                                                                                        \
    uint32_t WriteBinary(ByteWriter& writer, const T& value)                                                 \
    {                                                                                                        \
        return WriteBinaryAny(writer, value);                                                                \
    }                                                                                                        \
    uint32_t ReadBinary(IStreamReader& reader, T& value)                                                     \
    {                                                                                                        \
        return ReadBinaryAny(reader, value);                                                                 \
    }                                                                                                        \
    uint32_t ReadBinary(ByteReader& reader, T& value)                                                        \
    {                                                                                                        \
        return ReadBinaryAny(reader, value);                                                                 \
    }
OX_RTTI_VALUE_TYPES(OX_RTTI_BINARY_FORMS)
#undef OX_RTTI_BINARY_FORMS
} // namespace ox::rtti
