#include "Config/Config.h"

#include "IO/FileFactories.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace ox
{
namespace
{
// Numbers read the same whatever C locale the host switches to.
locale_t NumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading integer as atol reads it; clamped to the int range.
int ParseLeadingInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int>::max()) + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
    if (negative)
        return static_cast<int>(-magnitude);
    return static_cast<int>(std::min<int64_t>(magnitude, std::numeric_limits<int>::max()));
}

std::string FormatInt(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FormatFixed3(double value)
{
    // The longest fixed form of a double: sign, 309 digits, point, 3 decimals.
    char buffer[330];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}
} // namespace

CConfig::CConfig(std::string_view baseName)
{
    std::string path = baseName.empty() ? Util::GetExecutableName(false) : std::string(baseName);
    path += ".vell";
    std::shared_ptr<IXMLNode> document;
    if (std::shared_ptr<IStreamReader> reader = Util::CreateFileReader(path))
        document = LoadXMLNode(reader);
    if (document)
        ReadConfigData(*document, std::string());
}

void CConfig::ReadConfigData(const IXMLNode& node, const std::string& prefix)
{
    if (node.IsName("OPTION"))
    {
        const char* const name = node.GetAttribute("NAME");
        if (!*name)
            return;
        const std::string key = prefix.empty() ? std::string(name) : prefix + '.' + name;
        if (!node.IsTextEmpty())
        {
            OX_LOG_INFO("ox::CConfig::ReadConfigData", 3, "Loading option: %s = %s", name, node.GetText());
            m_Values.emplace(key, node.GetText());
            return;
        }
        OX_LOG_INFO("ox::CConfig::ReadConfigData", 3, "Loading option group: %s", name);
        for (uint32_t i = 0; i < node.GetChildCount(); ++i)
            ReadConfigData(*node.GetChildAt(i), key);
        return;
    }
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
        ReadConfigData(*node.GetChildAt(i), prefix);
}

const std::string* CConfig::FindValue(std::string_view key) const
{
    const auto found = m_Values.find(key);
    if (found == m_Values.end() || found->second.empty())
        return nullptr;
    return &found->second;
}

bool CConfig::GetString(std::string_view key, std::string& value) const
{
    const std::string* const stored = FindValue(key);
    if (!stored)
        return false;
    value = *stored;
    return true;
}

bool CConfig::GetBool(std::string_view key, bool& value) const
{
    int number = 0;
    if (!GetInt(key, number))
        return false;
    value = number != 0;
    return true;
}

bool CConfig::GetDouble(std::string_view key, double& value) const
{
    const std::string* const stored = FindValue(key);
    if (!stored)
        return false;
    // strtod_l stops at the first character that is not part of the number and
    // answers 0 when there is none, as atof does.
    value = strtod_l(stored->c_str(), nullptr, NumericLocale());
    return true;
}

bool CConfig::GetFloat(std::string_view key, float& value) const
{
    double number = 0.0;
    if (!GetDouble(key, number))
        return false;
    // A double beyond the float range has no float value: it becomes infinite.
    if (std::isfinite(number) && std::fabs(number) > double(std::numeric_limits<float>::max()))
        value = number > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        value = static_cast<float>(number);
    return true;
}

bool CConfig::GetInt(std::string_view key, int& value) const
{
    const std::string* const stored = FindValue(key);
    if (!stored)
        return false;
    value = ParseLeadingInt(*stored);
    return true;
}

void CConfig::SetString(std::string_view key, std::string_view value)
{
    if (key.empty() || value.empty())
        return;
    m_Values.insert_or_assign(std::string(key), std::string(value));
}

void CConfig::SetBool(std::string_view key, bool value)
{
    SetInt(key, value ? 1 : 0);
}

void CConfig::SetFloat(std::string_view key, double value)
{
    SetString(key, FormatFixed3(value));
}

void CConfig::SetInt(std::string_view key, int value)
{
    SetString(key, FormatInt(value));
}

bool CConfig::QueryFlag() const
{
    return false;
}

bool CConfig::IsWidescreen(bool recheck)
{
    if (m_WidescreenQueried && !recheck)
        return m_Widescreen;
    m_WidescreenQueried = true;
    int value = 0;
    if (!GetInt("WIDESCREEN", value))
        SetInt("WIDESCREEN", 0);
    m_Widescreen = value != 0;
    return m_Widescreen;
}

int CConfig::GetDefaultWidth()
{
    return IsWidescreen(false) ? 1280 : 1024;
}

int CConfig::GetDefaultHeight()
{
    return 768;
}
} // namespace ox
