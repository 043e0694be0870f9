#pragma once

// Path helpers shared by the file system's sources. Inside the file system
// paths are engine paths: '\' between the parts, a POSIX root '/' kept in
// front (as the kernel's CombinePath keeps it); ToNativePath is where they
// become operating-system paths.

#include <string>
#include <string_view>

namespace ox::FsPath
{
inline bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Every '/' becomes '\', except a leading POSIX root.
std::string ToEnginePath(std::string_view path);
// The operating-system path: resolved as the kernel resolves engine paths (a
// relative path against the executable's folder). "http:" paths stay as they
// are: the kernel hands them to its HTTP storage.
std::string ToNativePath(const std::string& path);
// folder + '\' + name, without doubling a separator; name alone for an empty folder.
std::string Join(std::string_view folder, std::string_view name);
// The text after the last '/' or '\' (the whole path when there is none).
std::string_view LastName(std::string_view path);
// LastName cut before its last '.'.
std::string_view BaseName(std::string_view path);
// Up to and including the last '/', '\' or ':'; empty when there is none.
std::string_view DirectoryPart(std::string_view path);

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string ToLowerAscii(std::string_view text);
} // namespace ox::FsPath
