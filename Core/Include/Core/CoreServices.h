#pragma once

// Small process-wide services of the engine core that need no manager: the
// core's last-error text, the developer flag word, regular expressions, the
// stream forms of references and colours, path operations on texts, and the
// handlers of external URLs.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IFileSystem;
class IJSONManager;
class ILocaleSystem;
class IStreamReader;
class IStreamWriter;
class TypeRefPtrBase;
struct TypeReference;
class base_reference_ptr;

// "no_packs" when a data package the file system was told to add is missing.
void SetCoreLastError(std::string_view text);
std::string GetCoreLastError();

// The developer flag word (never saved): bit 1 graph debug drawing, 2 game-pad
// action drawing, 4 (with 1) debug texts of sound, music and widget input.
void SetDebugFlags(uint32_t bits);
void ClearDebugFlags(uint32_t bits);
// True when every given bit is set.
bool HasDebugFlags(uint32_t bits);

// ECMAScript patterns, matched anywhere in the text; a bad pattern matches
// nothing (logged). RegexFindAll continues one code point past an empty
// match; RegexReplace takes "$n" for groups.
std::vector<std::string> RegexFindAll(const std::string& pattern, const std::string& text);
bool RegexMatch(const std::string& pattern, const std::string& text);
std::string RegexReplace(const std::string& pattern, const std::string& text, const std::string& replacement);

// Binary stream forms; each answers the stream operation's byte count.
// A colour is one word: a in bits 24-31, r 16-23, g 8-15, b 0-7 (channels
// clamped to 0..1, times 255, truncated).
uint32_t ReadColorValue(IStreamReader& reader, color& value);
uint32_t WriteColorValue(IStreamWriter& writer, const color& value);
// Drops the cached object, then reads the GUID.
uint32_t ReadReferenceValue(IStreamReader& reader, base_reference_ptr& value);
// A class name; an unknown name leaves the reference empty.
uint32_t ReadClassReferenceValue(IStreamReader& reader, TypeRefPtrBase& value);
uint32_t WriteClassReferenceValue(IStreamWriter& writer, const TypeRefPtrBase& value);
// The type's name; an empty text when the type is gone.
uint32_t WriteTypeReferenceValue(IStreamWriter& writer, const TypeReference& value);
uint32_t WriteStringValue(IStreamWriter& writer, const std::string& value);

// The translation of a text key: "json:<name>" from the merged JSON
// documents, any other key from the locale system. Without the manager, or
// without a text, the output is the key itself (prefix included) and the
// answer false. The core passes its managers.
bool GetLocalizedText(IJSONManager* json, ILocaleSystem* locale, std::string_view key, std::string& out);
// The same with the core's managers; without a core (logged) the key itself
// and false.
bool GetLocalizedText(std::string_view key, std::string& out);
bool GetLocalizedText(const char* key, std::string& out);

// True when the file opens through the file system and parses as XML with
// every element closed; otherwise, for a document that does not parse, error
// becomes "Line L, Column C: <what failed>" (from 1; CR, LF and CR LF each end
// a line) and the answer is false. A file that does not open leaves error.
bool IsValidXmlFile(IFileSystem& fileSystem, const std::string& fileName, std::string& error);
// The same through the core's file system; false without one.
bool IsValidXmlFile(const std::string& fileName, std::string& error);

// The kind of platform the current device preset belongs to (code -1
// without a core or preset): the code itself, desktop (0, 1), mobile (2..7,
// 13), console (9, 12), TV (10, 11). Linux (8) is none of the four kinds.
bool IsPlatform(int32_t code);
bool IsDesktopPlatform();
bool IsMobilePlatform();
bool IsConsolePlatform();
bool IsTVPlatform();

// The path with "_hot" before its last '.'; unchanged without one.
std::string MakeHotLibraryPath(const std::string& path);

namespace Util
{
// After the last '/' or '\'; the whole path without one.
std::string GetFileName(std::string_view path);
// The file name up to its last '.'.
std::string GetFileBaseName(std::string_view path);
// Up to and including the last '/', '\' or ':'; empty without one.
std::string GetFolder(std::string_view path);
// The text after the last '.', when the last of '.', '/' and '\' is a '.'.
std::string GetExtension(std::string_view path);
// The text before that '.'; the whole path without one.
std::string RemoveExtension(std::string_view path);
} // namespace Util

// A handler of external URLs (the promotion library registers one).
class IUrlHandler
{
public:
    virtual ~IUrlHandler() = default;
    virtual std::string GetName() const = 0;
    // Every handler sees every URL.
    virtual void Notify(const std::string& url) = 0;
    // True when the handler took the URL.
    virtual bool Consume(const std::string& url) = 0;
};

class CUrlHandlers
{
public:
    void Register(const std::shared_ptr<IUrlHandler>& handler);
    // Removes every entry that holds the handler.
    void Unregister(const std::shared_ptr<IUrlHandler>& handler);
    // Notifies every handler, then offers the URL in registration order until
    // one consumes it. Handlers may register or unregister meanwhile.
    bool HandleUrl(const std::string& url);

private:
    std::mutex m_Lock;
    std::vector<std::shared_ptr<IUrlHandler>> m_Handlers;
};
} // namespace ox
