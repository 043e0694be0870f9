#include "RTTI/ValueText.h"

#include "RTTI/ClassRefPtr.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/ValueTraits.h"
#include "Utilities/Utilities.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace ox
{
namespace
{
// A null text is the empty text; the kernel parsers are never handed a null
// pointer, not even with length 0.
std::string_view View(const char* text, size_t length)
{
    return text != nullptr ? std::string_view(text, length) : std::string_view("", 0);
}

// Cuts the first count ':'-separated pieces off text; whatever follows the
// last of them is ignored. False when the text ends where a piece should
// start: "1:" has no second piece, while the empty middle piece of ":5" reads
// as 0 like any empty number text.
template <size_t N> bool SplitComponents(std::string_view text, std::string_view (&pieces)[N])
{
    for (size_t i = 0; i < N; ++i)
    {
        if (text.empty())
            return false;
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos)
        {
            if (i + 1 != N)
                return false;
            pieces[i] = text;
        }
        else
        {
            pieces[i] = text.substr(0, colon);
            text.remove_prefix(colon + 1);
        }
    }
    return true;
}

// Parses N ':'-separated floats; out is written only when all of them parse.
template <size_t N> bool ParseFloats(std::string_view text, float (&out)[N])
{
    std::string_view pieces[N];
    if (!SplitComponents(text, pieces))
        return false;
    float values[N];
    for (size_t i = 0; i < N; ++i)
    {
        if (!Util::TryParseFloat(pieces[i], values[i]))
            return false;
    }
    for (size_t i = 0; i < N; ++i)
        out[i] = values[i];
    return true;
}

template <size_t N> bool ParseInts(std::string_view text, int32_t (&out)[N])
{
    std::string_view pieces[N];
    if (!SplitComponents(text, pieces))
        return false;
    int32_t values[N];
    for (size_t i = 0; i < N; ++i)
    {
        if (!Util::TryParseInt(pieces[i], values[i]))
            return false;
    }
    for (size_t i = 0; i < N; ++i)
        out[i] = values[i];
    return true;
}

void AppendInt(std::string& out, int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

// The "%g" form (six significant digits) without going through the C locale.
void AppendFloat(std::string& out, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

std::string JoinFloats(const float* values, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
    {
        if (i != 0)
            out.push_back(':');
        AppendFloat(out, values[i]);
    }
    return out;
}
} // namespace

std::string IntToString(int value)
{
    std::string out;
    AppendInt(out, value);
    return out;
}

void IntToStringAssign(std::string& out, int value)
{
    out.clear();
    AppendInt(out, value);
}

int StringToInt(const char* text, size_t length)
{
    int32_t value = 0;
    return Util::TryParseInt(View(text, length), value) ? value : 0;
}

std::string Int64ToString(int64_t value)
{
    std::string out;
    AppendInt(out, value);
    return out;
}

int64_t StringToInt64(const char* text, size_t length)
{
    int64_t value = 0;
    return Util::TryParseInt64(View(text, length), value) ? value : 0;
}

std::string FloatToString(double value)
{
    std::string out;
    AppendFloat(out, value);
    return out;
}

std::string FloatToStringByValue(float value)
{
    return FloatToString(value);
}

void FloatToStringAssign(std::string& out, double value)
{
    out.clear();
    AppendFloat(out, value);
}

float StringToFloat(const char* text, size_t length)
{
    float value = 0.0f;
    return Util::TryParseFloat(View(text, length), value) ? value : 0.0f;
}

double StringToDouble(const char* text, size_t length)
{
    double value = 0.0;
    return Util::TryParseDouble(View(text, length), value) ? value : 0.0;
}

std::string BoolToString(bool value)
{
    return value ? "1" : "0";
}

void BoolToStringAssign(std::string& out, bool value)
{
    out.assign(value ? "1" : "0");
}

bool StringToBool(const char* text, size_t length, bool& out)
{
    return Util::TryParseBool(View(text, length), out);
}

bool StringToBool(const char* text, size_t length)
{
    bool value = false;
    return StringToBool(text, length, value) && value;
}

bool ParseBoolInto(const char* text, bool* slot)
{
    if (slot != nullptr)
        *slot = text != nullptr && StringToBool(text, std::strlen(text));
    return true;
}

std::string GuidToString(const VELL_GUID& guid)
{
    std::string out;
    GuidToStringAssign(out, guid);
    return out;
}

void GuidToStringAssign(std::string& out, const VELL_GUID& guid)
{
    const GUID& id = guid.GetInternalGUID();
    out.clear();
    AppendInt(out, static_cast<int32_t>(id.Data1));
    out.push_back(':');
    AppendInt(out, id.Data2);
    out.push_back(':');
    AppendInt(out, id.Data3);
    for (uint8_t byte : id.Data4)
    {
        out.push_back(':');
        AppendInt(out, byte);
    }
}

VELL_GUID StringToGuid(const char* text, size_t length)
{
    VELL_GUID guid;
    int32_t parts[11];
    if (!ParseInts(View(text, length), parts))
        return guid;
    GUID& id = guid.GetInternalGUID();
    id.Data1 = static_cast<uint32_t>(parts[0]);
    id.Data2 = static_cast<uint16_t>(parts[1]);
    id.Data3 = static_cast<uint16_t>(parts[2]);
    for (size_t i = 0; i < 8; ++i)
        id.Data4[i] = static_cast<uint8_t>(parts[3 + i]);
    return guid;
}

std::string Vec2ToString(const vec2& value)
{
    const float values[] = {value.x, value.y};
    return JoinFloats(values, 2);
}

void Vec2ToStringAssign(std::string& out, const vec2& value)
{
    out = Vec2ToString(value);
}

vec2 StringToVec2(const char* text, size_t length)
{
    float values[2];
    if (!ParseFloats(View(text, length), values))
        return vec2();
    return vec2{values[0], values[1]};
}

std::string PointToString(const vec2i& value)
{
    std::string out;
    AppendInt(out, value.x);
    out.push_back(':');
    AppendInt(out, value.y);
    return out;
}

vec2i StringToPoint(const char* text, size_t length)
{
    int32_t values[2];
    if (!ParseInts(View(text, length), values))
        return vec2i();
    return vec2i{values[0], values[1]};
}

std::string Vec3ToString(const vec3& value)
{
    const float values[] = {value.x, value.y, value.z};
    return JoinFloats(values, 3);
}

vec3 StringToVec3(const char* text, size_t length)
{
    float values[3];
    if (!ParseFloats(View(text, length), values))
        return vec3();
    return vec3{values[0], values[1], values[2]};
}

std::string ColorToString(const color& value)
{
    const float values[] = {value.r, value.g, value.b, value.a};
    return JoinFloats(values, 4);
}

color StringToColor(const char* text, size_t length)
{
    float values[4];
    if (!ParseFloats(View(text, length), values))
        return color();
    return color{values[0], values[1], values[2], values[3]};
}

std::string QuaternionToString(const quaternion& value)
{
    const float values[] = {value.x, value.y, value.z, value.w};
    return JoinFloats(values, 4);
}

quaternion StringToQuaternion(const char* text, size_t length)
{
    float values[4];
    if (!ParseFloats(View(text, length), values))
        return quaternion{0.0f, 0.0f, 0.0f, 1.0f};
    return quaternion{values[0], values[1], values[2], values[3]};
}

std::string Matrix3ToString(const matrix3& value)
{
    return JoinFloats(value.m, 9);
}

matrix3 StringToMatrix3(const char* text, size_t length)
{
    matrix3 value; // the identity, also the fallback
    ParseFloats(View(text, length), value.m);
    return value;
}

std::string Matrix4ToString(const matrix4& value)
{
    return JoinFloats(value.m, 16);
}

matrix4 StringToMatrix4(const char* text, size_t length)
{
    matrix4 value; // the identity, also the fallback
    ParseFloats(View(text, length), value.m);
    return value;
}

std::string ClassTypeToString(const TypeRefPtrBase& value)
{
    std::string out;
    rtti::ToText(value, out);
    return out;
}

TypeRefPtrBase StringToClassType(const char* text, size_t length)
{
    TypeRefPtrBase value;
    rtti::FromText(View(text, length), value);
    return value;
}

base_reference_ptr StringToReference(const char* text, size_t length)
{
    base_reference_ptr value;
    value.SetGuid(StringToGuid(text, length));
    return value;
}
} // namespace ox
