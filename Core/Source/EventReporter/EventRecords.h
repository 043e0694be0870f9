#pragma once

// The text of event records: the JSON members of one event, without the
// enclosing braces. Every inserted text is escaped as a JSON string, so that
// names with quotation marks, backslashes or control characters cannot break
// the record or add members to it.

#include <cstdint>
#include <string>
#include <string_view>

namespace ox::event_records
{
// Where an event happened: a location and an object in it.
struct SPlace
{
    std::string m_Location;
    std::string m_Object;
};

// A null text is empty.
inline std::string_view OrEmpty(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

// Appends the text as the inside of a JSON string.
void AppendEscaped(std::string& out, std::string_view text);

// A saved object's name "Save<...>_<name>" loses everything up to that '_'
// (searched from index 6 on, from index 8 on after "SaveCE"); without such a
// '_' the text stays whole.
std::string_view StripSavePrefix(std::string_view path);
// The prefix is cut, then the text up to the first '.' is the location and
// the rest the object (empty without a '.'). A null path is empty.
SPlace SplitPath(const char* path);

// "event", "gamecontent".
std::string MakeShort(std::string_view eventName, int32_t gameContent);
// "event", "location", "object", "gamecontent".
std::string MakePlace(std::string_view eventName, const SPlace& place, int32_t gameContent);
// "event", "location", "object", "eventdata", "gamecontent".
std::string MakePlaceWithData(std::string_view eventName, const SPlace& place, int32_t data,
                              int32_t gameContent);
} // namespace ox::event_records
