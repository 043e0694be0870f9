#pragma once

// The reader and writer of dictionary spreadsheets and the developer's handle
// on the locale system's dictionary. The editor refers to its locale system
// weakly: once the locale system is gone, every dictionary operation takes the
// fallback noted beside it, while reading and writing files keep working.

#include "Localization/LocaleTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace ox
{
class ILocaleEditor
{
public:
    virtual ~ILocaleEditor() = default;

    // The path of the first dictionary file that loaded; empty without one.
    virtual std::string GetMainDictionaryPath() const = 0;
    // Removes every entry (nothing without a locale system).
    virtual void ClearDictionary() = 0;
    // A run-time text never replaces a text read from a dictionary file.
    virtual void SetRuntimeText(std::string_view key, std::string_view text) = 0;
    // Removes the key only when it is a run-time text.
    virtual void RemoveRuntimeText(std::string_view key) = 0;
    virtual bool IsRuntimeText(std::string_view key) const = 0;
    virtual void SetText(std::string_view key, std::string_view text) = 0;
    // Without a locale system the output becomes the key and the answer is false.
    virtual bool Translate(std::string_view key, std::string& out) = 0;
    // Without a locale system: the key.
    virtual std::string Translate(std::string_view key) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Replaces the whole dictionary; false without a locale system.
    virtual bool ReplaceDictionary(const TextMap& entries) = 0;
    // Every key with its expanded text (untouched without a locale system).
    virtual void GetDictionary(TextMap& out) = 0;

    // Reads the spreadsheet named in the file system into out. False (without
    // a message of its own) when the file cannot be opened; false after the
    // logged format errors when it is no dictionary spreadsheet.
    virtual bool LoadDictionaryFromXml(std::string_view path, TextMap& out) = 0;
    // Writes the entries as a spreadsheet through the file system's
    // WriteStream. A folder containing "dumps/" lies outside the search
    // directories. False when the file cannot be written.
    virtual bool SaveDictionaryToXml(std::string_view name, std::string_view folder,
                                     const TextMap& entries) = 0;
};
} // namespace ox
