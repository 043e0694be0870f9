#pragma once

// Stateless text and general utilities of the kernel. Every function is
// re-entrant and may run on any thread. Text is UTF-8 in std::string; wide text
// is UTF-16 in std::u16string.

#include "KernelNamespace.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace OX_KERNEL_NS::Util
{
// The default set of trimming characters.
inline constexpr std::string_view kWhiteSpace = " \t\r\n";

// --- Formatting and text forms of values -------------------------------------

std::string Format(const char* format, ...) OX_PRINTF_FORMAT(1, 2);
// Replaces destination with the formatted text. Never cuts the text short.
void FormatV(std::string& destination, const char* format, va_list args);

std::string ToString(int32_t value);  // "%d"
std::string ToString(uint32_t value); // "%u"
std::string ToString(int64_t value);  // "%lld"
std::string ToString(uint64_t value); // "%llu"
std::string ToString(float value);    // "%g"
std::string ToString(double value);   // "%g"
std::string ToString(bool value);     // "true" / "false"

// --- Parsing: true on success; the output is written only then ---------------

bool TryParseBool(std::string_view text, bool& out);
bool TryParseInt(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
// "0x"+digits when prefixWithLeadingZero, else "x"+digits.
bool TryParseHex(std::string_view text, uint32_t& out, bool prefixWithLeadingZero);
// The value of one hexadecimal digit (either case), or -1.
int HexDigitValue(char c);
bool TryParseString(std::string_view text, std::string& out);
std::string ParseOrDefault(const std::string& text, const std::string& defaultValue);
int64_t ParseOrDefault(const std::string& text, int64_t defaultValue);

// --- Strings -------------------------------------------------------------------

std::string Trim(std::string_view text, std::string_view characters = kWhiteSpace);
std::string TrimLeft(std::string_view text, std::string_view characters = kWhiteSpace);
std::string TrimRight(std::string_view text, std::string_view characters = kWhiteSpace);
void Split(std::string_view text, std::vector<std::string>& out, std::string_view delimiters, bool trim,
           bool skipEmpty);
void SplitFirst(std::string& head, std::string& rest, std::string_view delimiters, bool trim);
// A null separator joins without any.
std::string Join(const std::vector<std::string>& parts, const char* separator, bool trim);
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);
bool StartsWith(std::string_view text, std::string_view prefix);
void UnescapeText(std::string& text);

// --- Character sets and encodings ------------------------------------------------

// Decodes one code point at cursor and moves the cursor past it. Never reads at
// or past end: a sequence cut off by the end yields its first byte's value and
// moves by one byte.
char32_t Utf8Decode(const char*& cursor, const char* end);
// Writes 1 to 4 bytes into out (at least 4 bytes); returns the end of the written bytes.
char* Utf8Encode(char32_t codePoint, char* out);
void AppendUtf8(std::string& text, char32_t codePoint);
// True when text is strictly valid UTF-8 (no invalid lead byte, missing
// continuation, overlong form, surrogate or code point above U+10FFFF).
bool IsValidUtf8(std::string_view text);
std::string ToLowerUtf8(std::string_view text);
std::string ToUpperUtf8(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view text);
void Utf8ToUtf32(std::string_view text, std::vector<uint32_t>& out);
void Utf32ToUtf8(const std::vector<uint32_t>& codePoints, std::string& out);
std::string Cp1250ToUtf8(std::string_view bytes);
std::string UrlEncode(std::string_view text);
std::string UrlDecode(std::string_view text);
std::string EscapeXml(std::string_view text);

// --- General services -------------------------------------------------------------

// Unsigned milliseconds since the kernel started; wraps after about 49.7 days,
// so compare readings by difference.
uint32_t GetTimeMilliseconds();
int64_t GetPerformanceCounter();
int64_t GetPerformanceFrequency();
void* AlignedAlloc(size_t size, size_t alignment);
void AlignedFree(void* block);
// Seconds since 1970-01-01 00:00 UTC of a broken-down UTC time, or -1 when out of range.
int64_t MakeGmTime(const std::tm& utcTime);
// True when the main-thread dispatch queue accepted the closure.
bool RunOnMainThread(std::function<void()> closure, uint32_t delayMilliseconds);
} // namespace OX_KERNEL_NS::Util
