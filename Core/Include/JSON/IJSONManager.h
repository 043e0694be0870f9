#pragma once

// One document of game settings ("game.json") that data files and components
// extend at run time. Top-level keys are compared byte-wise over their whole
// length. After merging, every value is a string, an object or an array:
// - a top-level string, number, boolean or null is kept as its text form
//   (a whole number below 2^53 without a decimal point, others like "%.17g";
//   "true", "false", "null");
// - a top-level object becomes a per-language table: its keys are lower-cased
//   (UTF-8) and its values kept as their text forms ("array", "object" for
//   nested containers);
// - a top-level array keeps its object elements as such tables and turns its
//   other elements into their text forms.
//
// Reading an object value answers the entry of the current language (its
// lower-cased code), or the table's first entry in key order when the
// language has none. Reads never log; absent keys, values of the wrong kind
// and out-of-range indices answer false, 0 or the empty string.
//
// Not synchronised: the engine uses it from the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ox
{
class IJSONManager
{
public:
    using Callback = std::function<void()>;

    virtual ~IJSONManager() = default;

    // The value's text form, or the language entry of an object value; false
    // when the key is absent or the object empty. An array answers "array".
    virtual bool GetString(std::string_view key, std::string& value) const = 0;
    // As GetString, by reference (valid until the document changes); the empty
    // string for an absent key, an empty object and an array.
    virtual const std::string& GetStringRef(std::string_view key) const = 0;
    // The element count of an array value, else 0.
    virtual uint32_t GetArraySize(std::string_view key) const = 0;
    // The entry for the lower-cased field of the index-th element of an array
    // value, when that element is an object; else the empty string.
    virtual const std::string& GetArrayItemString(std::string_view key, uint32_t index,
                                                  std::string_view field) const = 0;
    // Merges a JSON text whose root is an object: each of its members replaces
    // the document's value of that key whole (objects are not merged member by
    // member). On success every listener is called in registration order; on
    // failure (logged) the document is unchanged and no listener is called.
    virtual bool InsertJsonData(std::string_view text) = 0;
    // Registers the callback when the owner is given and the callback is not
    // empty. A callback may add or remove listeners: a merge calls the
    // listeners registered when it began.
    virtual void AddListener(const void* owner, Callback callback) = 0;
    // Removes every listener registered with that owner, keeping the order of
    // the rest.
    virtual void RemoveListener(const void* owner) = 0;
};
} // namespace ox
