#pragma once

// Text arguments and text results of console calls (CFunctionDef::ExecCall).
// One parser per parameter type a console call accepts and one formatter per
// result type it prints; the typed descriptors pick them by overload, so a
// type without an overload simply cannot be given (the call fails) or printed
// (the result text stays as it was).

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class CClassTypeInfo;
class CRttiClass;
} // namespace ox

namespace ox::rtti
{
// "true"/"false" in any letter case or "1"/"0" (leading blanks skipped);
// false for anything else (the call goes ahead).
bool ParseCallArgument(const std::string& text, bool& out);
// Decimal, or hexadecimal after "0x"; 0 when the text is not a number.
bool ParseCallArgument(const std::string& text, int32_t& out);
// Decimal or "0x" hexadecimal up to 2^32-1 (negative numbers wrap); 0 when
// the text is not a number.
bool ParseCallArgument(const std::string& text, uint32_t& out);
// Decimal or "0x" hexadecimal up to 2^64-1; 0 when the text is not a number.
bool ParseCallArgument(const std::string& text, uint64_t& out);
// A decimal number; 0 when the text is not one.
bool ParseCallArgument(const std::string& text, float& out);
// Two numbers joined by ':'; 0:0 when the text is not that.
bool ParseCallArgument(const std::string& text, vec2& out);
// Four numbers joined by ':'; all zero when they do not parse.
bool ParseCallArgument(const std::string& text, color& out);
// The text itself.
bool ParseCallArgument(const std::string& text, std::string& out);
// Views of the text: they live as long as the text.
bool ParseCallArgument(const std::string& text, std::string_view& out);
bool ParseCallArgument(const std::string& text, const char*& out);
// A class by name; empty when no class has that name.
bool ParseCallArgument(const std::string& text, std::shared_ptr<const CClassTypeInfo>& out);

// The live object whose GUID the text gives (eleven ':'-separated numbers),
// when it is of the given class; empty otherwise.
std::shared_ptr<CRttiClass> FindCallObject(const std::string& text, const CClassTypeInfo* type);

// Result texts. Only exact types are printed: the deleted template takes
// every type without an overload of its own.
template <class T> void FormatCallResult(const T& value, std::string& out) = delete;
void FormatCallResult(const bool& value, std::string& out);        // "1" / "0"
void FormatCallResult(const int32_t& value, std::string& out);     // "%d"
void FormatCallResult(const uint32_t& value, std::string& out);    // "%u"
void FormatCallResult(const float& value, std::string& out);       // "%g"
void FormatCallResult(const vec2& value, std::string& out);        // "%g:%g"
void FormatCallResult(const color& value, std::string& out);       // "%g:%g:%g:%g"
void FormatCallResult(const matrix4& value, std::string& out);     // sixteen "%g"
void FormatCallResult(const std::string& value, std::string& out); // the string
// The object's GUID text; the empty GUID's text for null.
void FormatCallObject(const CRttiClass* object, std::string& out);

// Logs that argument index of the named function could not be read from text.
void ReportUnreadableArgument(const std::string& function, uint32_t index, const std::string& text);
} // namespace ox::rtti
