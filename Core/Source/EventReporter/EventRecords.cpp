#include "EventRecords.h"

#include <string>

namespace ox::event_records
{
namespace
{
void AppendMember(std::string& out, std::string_view name, std::string_view value, bool first)
{
    if (!first)
    {
        out += ',';
    }
    out += '"';
    out += name;
    out += "\":\"";
    AppendEscaped(out, value);
    out += '"';
}

// Numbers are written as strings in the records.
void AppendNumber(std::string& out, std::string_view name, int32_t value)
{
    AppendMember(out, name, std::to_string(value), false);
}
} // namespace

void AppendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
            {
                out += "\\u00";
                out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                out += kHex[static_cast<unsigned char>(c) & 0xF];
            }
            else
            {
                // UTF-8 sequences pass unchanged.
                out += c;
            }
            break;
        }
    }
}

std::string_view StripSavePrefix(std::string_view path)
{
    if (path.substr(0, 4) != "Save")
    {
        return path;
    }
    const size_t from = path.substr(0, 6) == "SaveCE" ? 8 : 6;
    const size_t underscore = path.find('_', from);
    if (underscore == std::string_view::npos)
    {
        return path;
    }
    return path.substr(underscore + 1);
}

SPlace SplitPath(const char* path)
{
    const std::string_view text = StripSavePrefix(OrEmpty(path));
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos)
    {
        return {std::string(text), std::string()};
    }
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

std::string MakeShort(std::string_view eventName, int32_t gameContent)
{
    std::string out;
    AppendMember(out, "event", eventName, true);
    AppendNumber(out, "gamecontent", gameContent);
    return out;
}

std::string MakePlace(std::string_view eventName, const SPlace& place, int32_t gameContent)
{
    std::string out;
    AppendMember(out, "event", eventName, true);
    AppendMember(out, "location", place.m_Location, false);
    AppendMember(out, "object", place.m_Object, false);
    AppendNumber(out, "gamecontent", gameContent);
    return out;
}

std::string MakePlaceWithData(std::string_view eventName, const SPlace& place, int32_t data,
                              int32_t gameContent)
{
    std::string out;
    AppendMember(out, "event", eventName, true);
    AppendMember(out, "location", place.m_Location, false);
    AppendMember(out, "object", place.m_Object, false);
    AppendNumber(out, "eventdata", data);
    AppendNumber(out, "gamecontent", gameContent);
    return out;
}
} // namespace ox::event_records
