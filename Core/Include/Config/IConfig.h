#pragma once

// The engine's options: text values under dotted keys ("FileSystem.OnlyPacks"),
// read from the configuration file at start-up and overridden by the start-up
// parameters. Keys are compared byte-wise over their whole length, upper and
// lower case distinct. Every value is text; a getter applies its type when it
// reads. An empty value means the same as an absent key.
//
// Getters answer false for an absent (or empty) value and then leave the
// output alone, so callers keep their defaults. Numbers are read and written
// the same way whatever C locale the process runs under.

#include <string>
#include <string_view>

namespace ox
{
class IConfig
{
public:
    virtual ~IConfig() = default;

    // A copy of the value.
    virtual bool GetString(std::string_view key, std::string& value) const = 0;
    // The value read as with GetInt: any non-zero number is true. Booleans are
    // numbers: the word "true" holds no digits and so reads as false.
    virtual bool GetBool(std::string_view key, bool& value) const = 0;
    // The value's leading number as the C library's atof reads it (leading
    // white space, sign, exponent); text without a number reads as 0.
    virtual bool GetDouble(std::string_view key, double& value) const = 0;
    // GetDouble narrowed to float.
    virtual bool GetFloat(std::string_view key, float& value) const = 0;
    // The value's leading integer as the C library's atol reads it (leading
    // white space and a sign allowed, stops at the first other character);
    // text without digits reads as 0 and still answers true. Out-of-range
    // numbers are clamped to the int range.
    virtual bool GetInt(std::string_view key, int& value) const = 0;

    // Setters replace any value, also one read from the file. SetString does
    // nothing when the key or the value is empty; the others nothing for an
    // empty key.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // SetInt with 1 or 0.
    virtual void SetBool(std::string_view key, bool value) = 0;
    // Stored with three decimals ("2.500").
    virtual void SetFloat(std::string_view key, double value) = 0;
    // Stored in decimal ("%d").
    virtual void SetInt(std::string_view key, int value) = 0;

    // Always false.
    virtual bool QueryFlag() const = 0;
    // The "WIDESCREEN" option (non-zero: true), read on the first call and on
    // every call with recheck set, and cached in between. When the option is
    // absent the first read stores "WIDESCREEN" = 0.
    virtual bool IsWidescreen(bool recheck) = 0;
    // 1280 when IsWidescreen(false), else 1024.
    virtual int GetDefaultWidth() = 0;
    // 768.
    virtual int GetDefaultHeight() = 0;
};
} // namespace ox
