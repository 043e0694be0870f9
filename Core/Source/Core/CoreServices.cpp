#include "Core/CoreServices.h"

#include "Core/DeviceTypeInfo.h"
#include "Core/Vell.h"

#include "FileSystem/IFileSystem.h"
#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "Localization/ILocaleSystem.h"
#include "RTTI/ClassRefPtr.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ReferencePtr.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/ValueTraits.h"
#include "Utilities/Log.h"
#include "XMLParser/XMLCheck.h"
#include "JSON/IJSONManager.h"

#include <algorithm>
#include <atomic>
#include <regex>

namespace ox
{
namespace
{
struct SLastError
{
    std::mutex m_Lock;
    std::string m_Text;
};

SLastError& LastError()
{
    static SLastError error;
    return error;
}

std::atomic<uint32_t> g_DebugFlags{0};

// A compiled pattern; false (logged) when the pattern is not valid.
bool Compile(const std::string& pattern, std::regex& out)
{
    try
    {
        out = std::regex(pattern, std::regex::ECMAScript);
        return true;
    }
    catch (const std::regex_error& error)
    {
        OX_LOG_ERROR("ox::CVell::Regex", 1, "Invalid regular expression \"%s\": %s", pattern.c_str(),
                     error.what());
        return false;
    }
}

// Bytes of the UTF-8 code point starting at offset (at least 1).
size_t CodePointLength(const std::string& text, size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - offset);
}

uint32_t ChannelByte(float channel)
{
    return static_cast<uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

size_t LastSeparator(std::string_view path, const char* separators)
{
    return path.find_last_of(separators);
}
} // namespace

void SetCoreLastError(std::string_view text)
{
    std::lock_guard lock(LastError().m_Lock);
    LastError().m_Text = text;
}

std::string GetCoreLastError()
{
    std::lock_guard lock(LastError().m_Lock);
    return LastError().m_Text;
}

void SetDebugFlags(uint32_t bits)
{
    g_DebugFlags.fetch_or(bits);
}

void ClearDebugFlags(uint32_t bits)
{
    g_DebugFlags.fetch_and(~bits);
}

bool HasDebugFlags(uint32_t bits)
{
    return (g_DebugFlags.load() & bits) == bits;
}

std::vector<std::string> RegexFindAll(const std::string& pattern, const std::string& text)
{
    std::vector<std::string> matches;
    std::regex expression;
    if (!Compile(pattern, expression))
        return matches;
    size_t start = 0;
    while (start <= text.size())
    {
        std::smatch match;
        const auto begin = text.begin() + static_cast<std::ptrdiff_t>(start);
        const auto flags =
            start == 0 ? std::regex_constants::match_default : std::regex_constants::match_prev_avail;
        if (!std::regex_search(begin, text.end(), match, expression, flags))
            break;
        matches.push_back(match.str());
        const size_t matchStart = start + static_cast<size_t>(match.position(0));
        const size_t matchEnd = matchStart + static_cast<size_t>(match.length(0));
        // An empty match would be found again at the same place.
        start = matchEnd > matchStart
                    ? matchEnd
                    : matchEnd + (matchEnd < text.size() ? CodePointLength(text, matchEnd) : 1);
    }
    return matches;
}

bool RegexMatch(const std::string& pattern, const std::string& text)
{
    std::regex expression;
    return Compile(pattern, expression) && std::regex_search(text, expression);
}

std::string RegexReplace(const std::string& pattern, const std::string& text, const std::string& replacement)
{
    std::regex expression;
    if (!Compile(pattern, expression))
        return text;
    return std::regex_replace(text, expression, replacement);
}

uint32_t ReadColorValue(IStreamReader& reader, color& value)
{
    uint32_t word = 0;
    const uint32_t read = reader.Read(word);
    if (read == 4)
    {
        value.a = static_cast<float>((word >> 24) & 0xFF) / 255.0f;
        value.r = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
        value.g = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
        value.b = static_cast<float>(word & 0xFF) / 255.0f;
    }
    return read;
}

uint32_t WriteColorValue(IStreamWriter& writer, const color& value)
{
    const uint32_t word = (ChannelByte(value.a) << 24) | (ChannelByte(value.r) << 16) |
                          (ChannelByte(value.g) << 8) | ChannelByte(value.b);
    return writer.Write(word);
}

uint32_t ReadReferenceValue(IStreamReader& reader, base_reference_ptr& value)
{
    return rtti::ReadBinary(reader, value);
}

uint32_t ReadClassReferenceValue(IStreamReader& reader, TypeRefPtrBase& value)
{
    std::string name;
    const uint32_t read = reader.Read(name);
    if (!name.empty())
        rtti::FromText(name, value);
    return read;
}

uint32_t WriteClassReferenceValue(IStreamWriter& writer, const TypeRefPtrBase& value)
{
    std::string name;
    rtti::ToText(value, name);
    return writer.Write(name);
}

uint32_t WriteTypeReferenceValue(IStreamWriter& writer, const TypeReference& value)
{
    const std::shared_ptr<CTypeInfo> type = value.m_Type.lock();
    return writer.Write(type ? type->GetName() : std::string());
}

uint32_t WriteStringValue(IStreamWriter& writer, const std::string& value)
{
    return writer.Write(value);
}

bool GetLocalizedText(IJSONManager* json, ILocaleSystem* locale, std::string_view key, std::string& out)
{
    constexpr std::string_view kJsonPrefix = "json:";
    if (key.substr(0, kJsonPrefix.size()) == kJsonPrefix)
    {
        if (json != nullptr && json->GetString(key.substr(kJsonPrefix.size()), out))
            return true;
    }
    else if (locale != nullptr)
    {
        return locale->Translate(key, out, {});
    }
    out.assign(key);
    return false;
}

namespace
{
// "Line L, Column C" of a byte position, both from 1.
std::string LineAndColumn(const std::string& bytes, size_t position)
{
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < position && i < bytes.size(); ++i)
    {
        const char c = bytes[i];
        if (c == '\r' || (c == '\n' && (i == 0 || bytes[i - 1] != '\r')))
        {
            ++line;
            column = 1;
        }
        else if (c != '\n')
        {
            ++column;
        }
    }
    return "Line " + std::to_string(line) + ", Column " + std::to_string(column);
}
} // namespace

bool IsValidXmlFile(IFileSystem& fileSystem, const std::string& fileName, std::string& error)
{
    std::shared_ptr<IStreamReader> reader = fileSystem.ReadStream(fileName);
    std::shared_ptr<IStream> stream = reader ? reader->GetStream() : nullptr;
    if (!stream)
        return false;
    std::string bytes(stream->GetSize(), '\0');
    if (!bytes.empty() && reader->Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size())
        return false;
    SXMLCheckResult result;
    if (CheckXMLText(bytes, result))
        return true;
    error = LineAndColumn(bytes, result.m_Position) + ": " + result.m_What;
    return false;
}

bool IsValidXmlFile(const std::string& fileName, std::string& error)
{
    const CVell* core = CVell::Vell();
    const std::shared_ptr<IFileSystem> fileSystem = core ? core->GetFileSystem() : nullptr;
    return fileSystem && IsValidXmlFile(*fileSystem, fileName, error);
}

bool GetLocalizedText(std::string_view key, std::string& out)
{
    const CVell* core = CVell::Vell();
    const std::shared_ptr<IJSONManager> json = core ? core->GetJSONManager() : nullptr;
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    return GetLocalizedText(json.get(), locale.get(), key, out);
}

bool GetLocalizedText(const char* key, std::string& out)
{
    return GetLocalizedText(std::string_view(key != nullptr ? key : ""), out);
}

namespace
{
int32_t CurrentPlatform()
{
    const CVell* core = CVell::Vell();
    return core ? core->GetCurrentPlatform() : -1;
}
} // namespace

bool IsPlatform(int32_t code)
{
    return CurrentPlatform() == code;
}

bool IsDesktopPlatform()
{
    return IsDesktopPlatformCode(CurrentPlatform());
}

bool IsMobilePlatform()
{
    return IsMobilePlatformCode(CurrentPlatform());
}

bool IsConsolePlatform()
{
    return IsConsolePlatformCode(CurrentPlatform());
}

bool IsTVPlatform()
{
    return IsTVPlatformCode(CurrentPlatform());
}

std::string MakeHotLibraryPath(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot) + "_hot" + path.substr(dot);
}

namespace Util
{
std::string GetFileName(std::string_view path)
{
    const size_t separator = LastSeparator(path, "/\\");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string GetFileBaseName(std::string_view path)
{
    std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

std::string GetFolder(std::string_view path)
{
    const size_t separator = LastSeparator(path, "/\\:");
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

std::string GetExtension(std::string_view path)
{
    const size_t last = LastSeparator(path, "./\\");
    return last != std::string_view::npos && path[last] == '.' ? std::string(path.substr(last + 1))
                                                               : std::string();
}

std::string RemoveExtension(std::string_view path)
{
    const size_t last = LastSeparator(path, "./\\");
    return std::string(last != std::string_view::npos && path[last] == '.' ? path.substr(0, last) : path);
}
} // namespace Util

void CUrlHandlers::Register(const std::shared_ptr<IUrlHandler>& handler)
{
    std::lock_guard lock(m_Lock);
    m_Handlers.push_back(handler);
}

void CUrlHandlers::Unregister(const std::shared_ptr<IUrlHandler>& handler)
{
    std::lock_guard lock(m_Lock);
    std::erase(m_Handlers, handler);
}

bool CUrlHandlers::HandleUrl(const std::string& url)
{
    constexpr const char* kName = "ox::CVell::HandleUrl";
    OX_LOG_DEBUG(kName, 0, "HandleUrl: Received external URL.");
    std::vector<std::shared_ptr<IUrlHandler>> handlers;
    {
        std::lock_guard lock(m_Lock);
        handlers = m_Handlers;
    }
    for (const auto& handler : handlers)
        handler->Notify(url);
    for (const auto& handler : handlers)
    {
        if (handler->Consume(url))
        {
            OX_LOG_DEBUG(kName, 0, "HandleUrl: URL was consumed by \"%s\".", handler->GetName().c_str());
            return true;
        }
    }
    OX_LOG_DEBUG(kName, 0, "HandleUrl: URL was not handled.");
    return false;
}
} // namespace ox
