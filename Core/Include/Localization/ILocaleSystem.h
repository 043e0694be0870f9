#pragma once

// The translated texts of the game for the current language: one dictionary
// from text key to text, filled from the dictionary spreadsheets.
//
// Inside a text "$(" name ")" stands for another key's text, a name beginning
// with "json:" for a value of the game description, and any other name may be
// supplied by the caller's resolver. Expansions are made lazily and cached;
// an expansion that depends only on dictionary texts and JSON values is kept
// for good, any other one until the dictionary changes, and one that used a
// resolver value is never cached. A key that is not in the dictionary is
// answered with the key text itself, expanded.
//
// Not synchronised: one thread at a time.

#include "Localization/LocaleTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class ILocaleEditor;

class ILocaleSystem
{
public:
    virtual ~ILocaleSystem() = default;

    // Replaces the dictionary with the files of the list, read in order; a
    // key of a later file takes that file's text.
    virtual void Reload(const std::vector<std::string>& names) = 0;
    // Reloads from the ';'-separated list, or from the build's text files or
    // the device preset's dictionaries when the list is empty.
    virtual void LoadDictionaries(std::string_view list) = 0;
    // False (the output untouched) for an empty key. For a key of the
    // dictionary: its expanded text, true. For any other key: the key text
    // expanded, and whether that expansion is final (holds no unresolved or
    // caller-supplied reference).
    virtual bool Translate(std::string_view key, std::string& out, const TextResolver& resolver) = 0;
    virtual std::string Translate(std::string_view key) = 0;
    // The text with its references resolved.
    virtual std::string ExpandText(std::string_view text, const TextResolver& resolver) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Whether the key's text may still change (it refers to a run-time text,
    // a missing key or a missing JSON value); for a key that is not in the
    // dictionary, whether the key text holds a reference.
    virtual bool IsDynamic(std::string_view key) = 0;
    // Fills out with every code point of every expanded text and returns it.
    virtual CodePointSet& GetUsedCharacters(CodePointSet& out) = 0;
    virtual std::shared_ptr<ILocaleEditor> GetLocaleEditor() const = 0;
    // A flag kept for the caller; the locale system does not read it.
    virtual void SetUserFlag(bool flag) = 0;
    virtual bool GetUserFlag() const = 0;
    // Writes "localization_test_report.txt" into the report folder.
    virtual void WriteTestReport() = 0;
};
} // namespace ox
