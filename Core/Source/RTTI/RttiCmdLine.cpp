#include "RTTI/RttiCmdLine.h"

#include "RTTI/AliasMapFile.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ox
{
namespace
{
struct SPunctuation
{
    const char* m_Text;
    uint32_t m_Id;
};

// Tried in this order; the longer texts come first where they share a start.
constexpr SPunctuation kPunctuation[] = {
    {"<<=", 41}, {">>=", 48}, {"...", 50}, {"==", 0},  {"!=", 1}, {"&&", 2},  {"||", 3},  {"<=", 4},
    {">=", 5},   {"<<", 6},   {">>", 7},   {"+=", 8},  {"-=", 9}, {"*=", 10}, {"/=", 11}, {"%=", 12},
    {"++", 13},  {"--", 14},  {"::", 34},  {"..", 50}, {"+", 15}, {"-", 16},  {"*", 17},  {"/", 18},
    {"%", 19},   {"=", 20},   {"<", 21},   {">", 22},  {"[", 23}, {"]", 24},  {"{", 25},  {"}", 26},
    {"(", 27},   {")", 28},   {";", 29},   {"#", 30},  {":", 31}, {".", 32},  {",", 32},  {"?", 33},
    {"~", 35},   {"!", 36},   {"&", 37},   {"'", 38},  {"|", 39}, {"@", 49},
};

bool IsPunctuationChar(char c)
{
    for (const SPunctuation& entry : kPunctuation)
    {
        if (entry.m_Text[0] == c)
            return true;
    }
    return false;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Characters below "!" separate tokens; the zero character ends the text.
bool IsSpace(char c)
{
    return c != 0 && static_cast<unsigned char>(c) < 33;
}

std::weak_ptr<CRttiClass>& ContextSlot()
{
    static std::weak_ptr<CRttiClass> s_Context;
    return s_Context;
}

SRttiConsoleServices& ServicesSlot()
{
    static SRttiConsoleServices s_Services;
    return s_Services;
}

bool IsAlias(const CFunctionDef& function, const std::string& word)
{
    return !function.GetAlias().empty() && function.GetAlias() == word;
}

struct SCandidate
{
    std::shared_ptr<CFunctionDef> m_Function;
    size_t m_Distance;
};

void AddCandidate(std::vector<SCandidate>& candidates, const std::shared_ptr<CFunctionDef>& function,
                  size_t argsCount)
{
    const size_t count = function->GetArgsCount();
    candidates.push_back({function, count > argsCount ? count - argsCount : argsCount - count});
}

// Tries the candidates, closest argument count first; true on the first
// successful call.
bool CallCandidates(std::vector<SCandidate>& candidates, const std::vector<std::string>& arguments,
                    CRttiClass* object)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SCandidate& a, const SCandidate& b) { return a.m_Distance < b.m_Distance; });
    for (const SCandidate& candidate : candidates)
    {
        std::string result;
        if (candidate.m_Function->ExecCall(arguments, object, &result))
        {
            if (!result.empty())
                OX_LOG_INFO("ox::CRttiCmdLine::ExecuteCommand", 0, "Function '%s' returned '%s'",
                            candidate.m_Function->GetName().c_str(), result.c_str());
            return true;
        }
    }
    return false;
}
} // namespace

CRttiTokenizer::CRttiTokenizer(std::string text) : m_Text(std::move(text)) {}

char CRttiTokenizer::Peek(size_t ahead) const
{
    // Never past a zero: it ends the text even inside the buffer.
    for (size_t i = 0; i <= ahead; ++i)
    {
        if (m_Pos + i >= m_Text.size() || m_Text[m_Pos + i] == 0)
            return 0;
    }
    return m_Text[m_Pos + ahead];
}

void CRttiTokenizer::PushBack(const SRttiToken& token)
{
    m_PushedBack = token;
    m_HasPushedBack = true;
}

void CRttiTokenizer::SkipWhiteSpaceAndComments()
{
    for (;;)
    {
        char c = Peek();
        if (IsSpace(c))
        {
            if (c == '\n')
                ++m_Line;
            ++m_Pos;
        }
        else if (c == '/' && Peek(1) == '/')
        {
            while (Peek() != 0 && Peek() != '\n')
                ++m_Pos;
        }
        else if (c == '/' && Peek(1) == '*')
        {
            m_Pos += 2;
            while (Peek() != 0 && !(Peek() == '*' && Peek(1) == '/'))
            {
                if (Peek() == '\n')
                    ++m_Line;
                ++m_Pos;
            }
            if (Peek() != 0)
                m_Pos += 2;
        }
        else
        {
            return;
        }
    }
}

bool CRttiTokenizer::NextToken(SRttiToken& token)
{
    if (m_HasPushedBack)
    {
        token = m_PushedBack;
        m_HasPushedBack = false;
        return true;
    }
    token = SRttiToken();
    SkipWhiteSpaceAndComments();
    const char c = Peek();
    if (c == 0)
        return false;
    bool read = false;
    if (IsDigit(c) || (c == '-' && IsDigit(Peek(1)) && m_Pos != m_ValueEnd))
        read = ReadNumber(token);
    else if (c != '"' && ReadPunctuation(token)) // a leading quote starts a word
        return true;
    else
        read = ReadBoolean(token) || ReadWord(token);
    if (read)
        m_ValueEnd = m_Pos;
    return read;
}

bool CRttiTokenizer::ReadNumber(SRttiToken& token)
{
    const size_t start = m_Pos;
    const bool negative = Peek() == '-';
    if (negative)
        ++m_Pos;
    token.m_Kind = RTK_NUMBER;
    if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X') && Util::HexDigitValue(Peek(2)) >= 0)
    {
        m_Pos += 2;
        uint64_t value = 0;
        for (int digit = Util::HexDigitValue(Peek()); digit >= 0; digit = Util::HexDigitValue(Peek()))
        {
            value = (value << 4) | static_cast<uint64_t>(digit);
            ++m_Pos;
        }
        // Negated in unsigned arithmetic: wraps instead of overflowing.
        token.m_IntValue = static_cast<int64_t>(negative ? 0 - value : value);
        token.m_FloatValue = static_cast<double>(token.m_IntValue);
    }
    else
    {
        bool isFloat = false;
        while (IsDigit(Peek()))
            ++m_Pos;
        if (Peek() == '.' && IsDigit(Peek(1)))
        {
            isFloat = true;
            ++m_Pos;
            while (IsDigit(Peek()))
                ++m_Pos;
        }
        const std::string digits = m_Text.substr(start, m_Pos - start);
        if (Peek() == 'f')
        {
            isFloat = true;
            ++m_Pos;
        }
        token.m_FloatValue = std::strtod(digits.c_str(), nullptr);
        if (!isFloat)
            token.m_IntValue = static_cast<int64_t>(std::strtoll(digits.c_str(), nullptr, 10));
        else if (std::fabs(token.m_FloatValue) < 9.2e18) // outside that the cast is undefined
            token.m_IntValue = static_cast<int64_t>(token.m_FloatValue);
        token.m_Flags = isFloat ? 1u : 0u;
    }
    token.m_Text = m_Text.substr(start, m_Pos - start);
    return true;
}

bool CRttiTokenizer::ReadPunctuation(SRttiToken& token)
{
    for (const SPunctuation& entry : kPunctuation)
    {
        size_t length = 0;
        while (entry.m_Text[length] != 0 && Peek(length) == entry.m_Text[length])
            ++length;
        if (entry.m_Text[length] == 0)
        {
            token.m_Kind = RTK_PUNCTUATION;
            token.m_Code = entry.m_Id;
            token.m_Text.assign(entry.m_Text, length);
            m_Pos += length;
            return true;
        }
    }
    return false;
}

bool CRttiTokenizer::ReadBoolean(SRttiToken& token)
{
    static const char* const kWords[] = {"false", "true"};
    for (int value = 0; value < 2; ++value)
    {
        const char* word = kWords[value];
        size_t length = 0;
        while (word[length] != 0 && Lower(Peek(length)) == word[length])
            ++length;
        if (word[length] != 0)
            continue;
        const char after = Peek(length);
        if (after != 0 && !IsSpace(after) && !IsPunctuationChar(after))
            continue;
        token.m_Kind = RTK_NUMBER;
        token.m_Text = m_Text.substr(m_Pos, length);
        token.m_IntValue = value;
        token.m_FloatValue = value;
        m_Pos += length;
        return true;
    }
    return false;
}

bool CRttiTokenizer::ReadWord(SRttiToken& token)
{
    bool quoted = Peek() == '"';
    if (quoted)
        ++m_Pos;
    token.m_Kind = RTK_WORD;
    token.m_Code = quoted ? 1u : 0u;
    for (;;)
    {
        const char c = Peek();
        if (!quoted && c == '"')
        {
            // Characters before the opening quote belong to the quoted word.
            quoted = true;
            token.m_Code = 1u;
            ++m_Pos;
            continue;
        }
        if (quoted)
        {
            if (c == '"')
            {
                ++m_Pos;
                break;
            }
            if (c == 0 || static_cast<unsigned char>(c) < 32)
                break;
        }
        else if (c == 0 || IsSpace(c) || IsPunctuationChar(c))
        {
            break;
        }
        if (c == '\\')
        {
            const char escaped = Peek(1);
            if (escaped == 0)
                return false;
            switch (escaped)
            {
            case '"':
            case '\'':
            case '\\':
                token.m_Text += escaped;
                break;
            case 'n':
                token.m_Text += '\n';
                break;
            case 't':
                token.m_Text += '\t';
                break;
            default:
                break; // unknown escapes are dropped
            }
            m_Pos += 2;
            continue;
        }
        token.m_Text += c;
        ++m_Pos;
    }
    return quoted || !token.m_Text.empty();
}

std::weak_ptr<CRttiClass> CRttiCmdLine::GetConsoleContext()
{
    return ContextSlot();
}

std::shared_ptr<CRttiClass> CRttiCmdLine::GetContext()
{
    return ContextSlot().lock();
}

void CRttiCmdLine::SetServices(const SRttiConsoleServices& services)
{
    ServicesSlot() = services;
}

const SRttiConsoleServices& CRttiCmdLine::GetServices()
{
    return ServicesSlot();
}

bool CRttiCmdLine::ExecuteCommand(const std::string& command, const std::weak_ptr<CRttiClass>& context)
{
    // A copy: a command may install other services while the line runs.
    const SRttiConsoleServices services = ServicesSlot();
    return ExecuteCommand(command, context, services);
}

void CRttiCmdLine::LoadAliasMap(std::map<std::string, std::string>& map, const SRttiConsoleServices& services)
{
    static const char* const kFileName = kAliasMapFileName;
    if (!services.m_GetFileSize || !services.m_ReadFile)
        return;
    const int64_t size = services.m_GetFileSize(kFileName);
    if (size < 0 || static_cast<uint64_t>(size) > kMaxAliasFileSize)
        return;
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !services.m_ReadFile(kFileName, text.data(), text.size()))
        return;

    std::string error;
    if (!ParseAliasMap(std::move(text), map, error))
        OX_LOG_ERROR("ox::CRttiCmdLine::LoadAliasMap", 0, "%s", error.c_str());
}

bool CRttiCmdLine::ExecuteCommand(const std::string& command, const std::weak_ptr<CRttiClass>& context,
                                  const SRttiConsoleServices& services)
{
    static const char* const kFunction = "ox::CRttiCmdLine::ExecuteCommand";
    CRttiTokenizer tokenizer(command);
    SRttiToken first;
    if (!tokenizer.NextToken(first))
        return false;

    auto isScopeSeparator = [](const SRttiToken& token)
    { return token.m_Kind == RTK_PUNCTUATION && (token.m_Text == "::" || token.m_Text == "."); };
    std::string className = "exec";
    std::string functionName;
    bool explicitClass = false;
    SRttiToken token;
    if (isScopeSeparator(first))
    {
        // A leading separator names "exec" without counting as a typed class.
        if (!tokenizer.NextToken(token))
            return false;
        functionName = token.m_Text;
    }
    else if (tokenizer.NextToken(token))
    {
        if (isScopeSeparator(token))
        {
            className = first.m_Text;
            if (!tokenizer.NextToken(token))
                return false;
            functionName = token.m_Text;
            explicitClass = true;
        }
        else
        {
            functionName = first.m_Text;
            tokenizer.PushBack(token);
        }
    }
    else
    {
        functionName = first.m_Text;
    }

    // An empty quoted command word names nothing (it would match every
    // descriptor without alias).
    if (functionName.empty())
        return false;
    ContextSlot() = context;

    std::vector<std::string> arguments;
    while (arguments.size() < kMaxArguments && tokenizer.NextToken(token) &&
           (!token.m_Text.empty() || token.IsQuoted()))
        arguments.push_back(token.m_Text);

    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    if (!type)
    {
        OX_LOG_ERROR(kFunction, 0, "There is no class named '%s'", className.c_str());
        return false;
    }

    std::map<std::string, std::string> aliases;
    LoadAliasMap(aliases, services);
    for (std::string& argument : arguments)
    {
        auto found = aliases.find(argument);
        if (found != aliases.end())
            argument = found->second;
    }

    std::shared_ptr<CRttiClass> object;
    if (!explicitClass && services.m_GetCurrentObject)
        object = services.m_GetCurrentObject();
    // The failure messages name the class the candidates came from.
    const std::string scopeName = object ? std::string(object->GetClassName()) : className;
    if (object)
    {
        std::vector<SCandidate> candidates;
        if (std::shared_ptr<CClassTypeInfo> objectType = object->GetTypeInfo())
        {
            for (size_t i = 0, count = objectType->GetFunctionsCount(); i < count; ++i)
            {
                std::shared_ptr<CFunctionDef> function = objectType->GetFunction(i);
                if (function &&
                    (function->GetName() == functionName ||
                     (IsAlias(*function, functionName) && (function->GetFunctionFlags() & FF_CONSOLE) != 0)))
                    AddCandidate(candidates, function, arguments.size());
            }
        }
        if (CallCandidates(candidates, arguments, object.get()))
            return true;
    }

    std::vector<SCandidate> candidates;
    for (size_t i = 0, count = type->GetFunctionsCount(); i < count; ++i)
    {
        std::shared_ptr<CFunctionDef> function = type->GetFunction(i);
        if (function && (function->GetName() == functionName || IsAlias(*function, functionName)) &&
            function->IsStatic() && (function->GetFunctionFlags() & FF_CONSOLE) != 0)
            AddCandidate(candidates, function, arguments.size());
    }
    if (candidates.empty())
    {
        OX_LOG_ERROR(kFunction, 0, "There is no static function named '%s' in '%s'", functionName.c_str(),
                     scopeName.c_str());
        return false;
    }
    if (CallCandidates(candidates, arguments, nullptr))
        return true;
    OX_LOG_ERROR(kFunction, 0, "There is no static function named '%s' in '%s' that match given parameters",
                 functionName.c_str(), scopeName.c_str());
    return false;
}
} // namespace ox
