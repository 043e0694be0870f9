#pragma once

// Console commands that call reflected functions: "Class.Function args",
// "Class::Function args" or "Function args". The console itself (window,
// input, routing) lives in the engine core; it reaches this code through
// SRttiConsoleServices.

#include "RTTI/AliasMapFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ox
{
class CRttiClass;

// What the command line needs of the engine core's console.
struct SRttiConsoleServices
{
    // The console's current object; empty or unset when there is none.
    std::function<std::shared_ptr<CRttiClass>()> m_GetCurrentObject;
    // Size of a file in bytes, negative when it cannot be opened.
    std::function<int64_t(const char* name)> m_GetFileSize;
    // Reads exactly size bytes of a file into buffer.
    std::function<bool(const char* name, char* buffer, size_t size)> m_ReadFile;
};

enum ERttiTokenKind : uint8_t
{
    RTK_WORD = 0,   // bare words and quoted strings
    RTK_NUMBER = 1, // integers, floats and booleans
    RTK_PUNCTUATION = 2,
};

struct SRttiToken
{
    std::string m_Text;
    int64_t m_IntValue = 0;
    double m_FloatValue = 0.0;
    ERttiTokenKind m_Kind = RTK_WORD;
    // Punctuation: the punctuation id. Words: 1 when the text was quoted.
    uint32_t m_Code = 0;
    uint32_t m_Flags = 0;

    bool IsQuoted() const { return m_Kind == RTK_WORD && m_Code == 1; }
};

// Splits a command line or an alias file into tokens. Punctuation ends a bare
// word; "//" and "/* */" comments are skipped.
class CRttiTokenizer
{
public:
    explicit CRttiTokenizer(std::string text);

    // False at the end of the text or on a malformed token.
    bool NextToken(SRttiToken& token);
    // The next NextToken answers this token again.
    void PushBack(const SRttiToken& token);
    void SkipWhiteSpaceAndComments();
    int GetLine() const { return m_Line; }

private:
    bool ReadNumber(SRttiToken& token);
    bool ReadPunctuation(SRttiToken& token);
    bool ReadBoolean(SRttiToken& token);
    bool ReadWord(SRttiToken& token);
    char Peek(size_t ahead = 0) const;

    std::string m_Text;
    size_t m_Pos = 0;
    int m_Line = 1;
    bool m_HasPushedBack = false;
    SRttiToken m_PushedBack;
    // Where the last word or number ended: a "-" right there is a mark, not
    // the sign of a number ("Door-2" is three words).
    size_t m_ValueEnd = static_cast<size_t>(-1);
};

class CRttiCmdLine
{
public:
    // Calls the function a command line names; true when a call succeeded.
    // context goes into the console context slot for the console functions.
    static bool ExecuteCommand(const std::string& command, const std::weak_ptr<CRttiClass>& context,
                               const SRttiConsoleServices& services);
    // Fills map from "aliasmap.txt"; nothing when it is missing or too large.
    static void LoadAliasMap(std::map<std::string, std::string>& map, const SRttiConsoleServices& services);

    // The same with the services the engine core installed (SetServices).
    static bool ExecuteCommand(const std::string& command, const std::weak_ptr<CRttiClass>& context);
    static void SetServices(const SRttiConsoleServices& services);
    static const SRttiConsoleServices& GetServices();

    static std::weak_ptr<CRttiClass> GetConsoleContext();
    // The context of the last line, locked; empty before the first line and
    // once that object died.
    static std::shared_ptr<CRttiClass> GetContext();

    static constexpr size_t kMaxAliasFileSize = kMaxAliasMapFileSize;
    // Argument words beyond this many are dropped.
    static constexpr size_t kMaxArguments = 100;
};
} // namespace ox
