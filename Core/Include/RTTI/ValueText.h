#pragma once

// The text forms of the engine's value types, shared by fields, values,
// variants, value lists, the text saver and the console. Parsers never fail
// loudly: a text that does not have the required form gives the type's
// fallback (0, the zero vector, the identity matrix, ...). Number formatting
// and parsing never depend on the user's locale.

#include "Utilities/MathTypes.h"
#include "Utilities/VellGuid.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ox
{
// "%d".
std::string IntToString(int value);
// Skips leading white space; "0x"/"0X" followed by hex digits and nothing else
// is read modulo 2^32; otherwise at most the first 20 characters are read as a
// signed decimal that must fill them and fit in 32 bits. Anything else is 0.
int StringToInt(const char* text, size_t length);
// "%lld".
std::string Int64ToString(int64_t value);
// As StringToInt for 64 bits.
int64_t StringToInt64(const char* text, size_t length);
// "%g" (six significant digits).
std::string FloatToString(double value);
// Skips leading white space, then a floating-point number that must fill the
// rest of the text and be in range; otherwise 0.
float StringToFloat(const char* text, size_t length);
double StringToDouble(const char* text, size_t length);
// "1" or "0".
std::string BoolToString(bool value);
// Skips leading white space; "true"/"false" in any letter case or exactly
// "1"/"0", with nothing after. False (and out untouched) otherwise.
bool StringToBool(const char* text, size_t length, bool& out);
// Eleven numbers joined by ':': Data1 as a signed decimal, Data2, Data3 and
// the eight bytes as unsigned decimals. The counter word is not written.
std::string GuidToString(const VELL_GUID& guid);
// Eleven ':'-separated integers (each by the StringToInt rule, cut to its
// width); the counter word is 0. Fewer than eleven gives all zero.
VELL_GUID StringToGuid(const char* text, size_t length);
std::string Vec2ToString(const vec2& value);        // "%g:%g"
vec2 StringToVec2(const char* text, size_t length); // else (0, 0)
std::string PointToString(const vec2i& value);      // "%d:%d"
vec2i StringToPoint(const char* text, size_t length);
std::string Vec3ToString(const vec3& value); // "%g:%g:%g"
vec3 StringToVec3(const char* text, size_t length);
std::string ColorToString(const color& value);                  // "%g:%g:%g:%g" r, g, b, a
color StringToColor(const char* text, size_t length);           // else (0, 0, 0, 0)
std::string QuaternionToString(const quaternion& value);        // x, y, z, w
quaternion StringToQuaternion(const char* text, size_t length); // else (0, 0, 0, 1)
std::string Matrix3ToString(const matrix3& value);              // nine "%g" joined by ':'
matrix3 StringToMatrix3(const char* text, size_t length);       // else identity
std::string Matrix4ToString(const matrix4& value);              // sixteen
matrix4 StringToMatrix4(const char* text, size_t length);       // else identity
} // namespace ox
