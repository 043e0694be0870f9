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
class TypeRefPtrBase;
class base_reference_ptr;

// "%d". Narrower integers are widened first (signed by sign, unsigned by zero
// extension); a uint goes as its signed bits, so all bits set is "-1".
std::string IntToString(int value);
// The same text written into an existing string (the Assign forms fill
// output pins without a new string each time).
void IntToStringAssign(std::string& out, int value);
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
std::string FloatToStringByValue(float value);
void FloatToStringAssign(std::string& out, double value);
// Skips leading white space, then a floating-point number that must fill the
// rest of the text and be in range; otherwise 0.
float StringToFloat(const char* text, size_t length);
double StringToDouble(const char* text, size_t length);
inline double DoubleFromString(const char* text, size_t length)
{
    return StringToDouble(text, length);
}
// "1" or "0".
std::string BoolToString(bool value);
void BoolToStringAssign(std::string& out, bool value);
// Skips leading white space; "true"/"false" in any letter case or exactly
// "1"/"0", with nothing after. False (and out untouched) otherwise.
bool StringToBool(const char* text, size_t length, bool& out);
// The value itself; false for an unreadable text.
bool StringToBool(const char* text, size_t length);
// The string-argument converter of script-callable functions: stores the
// value of the NUL-terminated text (false when unreadable, also for a null
// text) and always reports success.
bool ParseBoolInto(const char* text, bool* slot);
// Eleven numbers joined by ':': Data1 as a signed decimal, Data2, Data3 and
// the eight bytes as unsigned decimals. The counter word is not written.
std::string GuidToString(const VELL_GUID& guid);
void GuidToStringAssign(std::string& out, const VELL_GUID& guid);
// Eleven ':'-separated integers (each by the StringToInt rule, cut to its
// width); the counter word is 0. Fewer than eleven gives all zero.
VELL_GUID StringToGuid(const char* text, size_t length);
std::string Vec2ToString(const vec2& value); // "%g:%g"
void Vec2ToStringAssign(std::string& out, const vec2& value);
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

// Composite readers walk the text once: each component runs to the next ':'
// or the end; a component that would start at the end of the text fails the
// whole reading (so "1:" is no vec2), an empty one in the middle reads as 0
// (":5" is 0:5), and text after the last component is ignored.

// The registered name of the class, or the empty text for an empty reference.
std::string ClassTypeToString(const TypeRefPtrBase& value);
// The class of that name in the class registry; empty when none has it.
TypeRefPtrBase StringToClassType(const char* text, size_t length);
// The identifier of StringToGuid, no cached object.
base_reference_ptr StringToReference(const char* text, size_t length);
} // namespace ox
