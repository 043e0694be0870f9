#include "FileSystemPaths.h"

#include "Platform/Platform.h"

namespace ox::FsPath
{
namespace
{
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

std::string ToEnginePath(std::string_view path)
{
    std::string result(path);
    for (size_t i = 1; i < result.size(); ++i)
    {
        if (result[i] == '/')
            result[i] = '\\';
    }
    return result;
}

std::string ToNativePath(const std::string& path)
{
    if (Util::StripHttpPrefix(path.c_str()) != nullptr)
        return path;
    return Util::PathToNative(path);
}

std::string Join(std::string_view folder, std::string_view name)
{
    std::string result(folder);
    if (!result.empty() && !IsSeparator(result.back()))
        result += '\\';
    result += name;
    return result;
}

std::string_view LastName(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view BaseName(std::string_view path)
{
    std::string_view name = LastName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string_view DirectoryPart(std::string_view path)
{
    const size_t end = path.find_last_of("/\\:");
    return end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string ToLowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = LowerAscii(c);
    return result;
}
} // namespace ox::FsPath
