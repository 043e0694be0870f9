#pragma once

// Location prefixes of engine paths ("data:", "cache:", "cloud:", "winres:"
// ...) and the path each location hands to its file back end.
//
// The prefix is the text up to and including the first ':' when that colon is
// at index 2 or later and no '\' or '/' comes before it, so a drive letter or a
// rooted path never carries one. Prefixes compare exactly. A path without a
// prefix, or with one the table does not hold, gets the caller's default
// location, and an unknown prefix is dropped.

#include "KernelNamespace.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace OX_KERNEL_NS
{
// Locations. The private instance has no user-data row, so the numbers below
// it are one lower there.
enum EFileLocation : uint32_t
{
    FILE_LOCATION_EXECUTABLE = 0, // the executable's folder; also what "assets:" resolves to
    FILE_LOCATION_CACHE,          // "cache:"
    FILE_LOCATION_DATA,           // "data:", "program_data:"
#if !OX_KERNEL_PRIVATE
    FILE_LOCATION_USER_DATA, // "user_data:"
#endif
    FILE_LOCATION_ASSETS, // "assets:", "res:"; stored as FILE_LOCATION_EXECUTABLE
    FILE_LOCATION_SDCARD, // "sdcard:", the executable's folder
    FILE_LOCATION_MEDIA,  // "media:", the executable's folder
    FILE_LOCATION_CLOUD,  // "cloud:", a folder standing in for the remote storage
    FILE_LOCATION_LOCAL,  // "local:", the HTTP storage
    FILE_LOCATION_HTTP,   // "http:", the HTTP storage
    FILE_LOCATION_WINRES, // "winres:", resources linked into the binary
    FILE_LOCATION_BUNDLE, // "bundle:", the executable's folder
    FILE_LOCATION_COUNT
};
// Callers pass and store these numbers: the two instances' tables must not drift.
static_assert(FILE_LOCATION_BUNDLE == (OX_KERNEL_PRIVATE ? 10 : 11));

namespace Util
{
// Splits a path into its location prefix (colon included) and the rest; false,
// leaving both untouched, when the path has no prefix.
bool SplitLocationPrefix(std::string_view path, std::string_view& prefix, std::string_view& rest);

// The location a path resolves to (FILE_LOCATION_ASSETS comes back as
// FILE_LOCATION_EXECUTABLE) and the path its back end opens. False for an empty
// path, a path holding a NUL byte and an unknown default location. A cloud
// name that is not a contained relative name, and an absolute "http:" rest,
// resolve to an empty path, which opens nothing.
bool ResolveFileLocation(std::string_view path, uint32_t defaultLocation, uint32_t& location,
                         std::string& backEndPath);

// The folder that stands in for the remote storage while there is no Steam
// client: "cloud\" in the user-data folder.
std::string GetCloudFolder();

// True for a name that stays below whatever folder it is joined to: not empty,
// not absolute (no root, drive or prefix), no ".." component and no NUL byte.
bool IsContainedRelativePath(std::string_view path);
} // namespace Util
} // namespace OX_KERNEL_NS
