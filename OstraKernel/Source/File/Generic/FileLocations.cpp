#include "File/Generic/FileLocations.h"

#include "Platform/Platform.h"

#include <array>

namespace OX_KERNEL_NS::Util
{
namespace
{
struct LocationPrefix
{
    std::string_view prefix;
    EFileLocation location;
};

constexpr std::array kPrefixes
{
    LocationPrefix{"cache:", FILE_LOCATION_CACHE}, LocationPrefix{"program_data:", FILE_LOCATION_DATA},
        LocationPrefix{"data:", FILE_LOCATION_DATA},
#if !OX_KERNEL_PRIVATE
        LocationPrefix{"user_data:", FILE_LOCATION_USER_DATA},
#endif
        LocationPrefix{"assets:", FILE_LOCATION_ASSETS}, LocationPrefix{"res:", FILE_LOCATION_ASSETS},
        LocationPrefix{"sdcard:", FILE_LOCATION_SDCARD}, LocationPrefix{"media:", FILE_LOCATION_MEDIA},
        LocationPrefix{"cloud:", FILE_LOCATION_CLOUD}, LocationPrefix{"local:", FILE_LOCATION_LOCAL},
        LocationPrefix{"http:", FILE_LOCATION_HTTP}, LocationPrefix{"winres:", FILE_LOCATION_WINRES},
        LocationPrefix{"bundle:", FILE_LOCATION_BUNDLE},
};

bool IsLocationSeparator(char c)
{
    return c == '\\' || c == '/';
}
} // namespace

bool SplitLocationPrefix(std::string_view path, std::string_view& prefix, std::string_view& rest)
{
    const size_t colon = path.find(':');
    if (colon == std::string_view::npos || colon < 2 ||
        path.substr(0, colon).find_first_of("\\/") != std::string_view::npos)
        return false;
    prefix = path.substr(0, colon + 1);
    rest = path.substr(colon + 1);
    return true;
}

bool IsContainedRelativePath(std::string_view path)
{
    if (path.empty() || IsLocationSeparator(path[0]) || IsAbsolutePath(path) ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string GetCloudFolder()
{
    return CombinePath(GetUserDataFolder(), "cloud") + '\\';
}

bool ResolveFileLocation(std::string_view path, uint32_t defaultLocation, uint32_t& location,
                         std::string& backEndPath)
{
    // C and POSIX calls end a path at its first NUL: the file opened would not
    // be the one the text names.
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return false;

    uint32_t resolved = defaultLocation;
    std::string_view rest = path;
    std::string_view prefix;
    if (std::string_view afterPrefix; SplitLocationPrefix(path, prefix, afterPrefix))
    {
        rest = afterPrefix;
        for (const LocationPrefix& entry : kPrefixes)
        {
            if (entry.prefix == prefix)
            {
                resolved = entry.location;
                break;
            }
        }
    }
    if (resolved >= FILE_LOCATION_COUNT)
        return false;
    if (resolved == FILE_LOCATION_ASSETS)
        resolved = FILE_LOCATION_EXECUTABLE;

    const std::string restText(rest);
    std::string composed;
    switch (static_cast<EFileLocation>(resolved))
    {
    case FILE_LOCATION_CACHE:
        composed = CombinePath(GetCacheFolder(), restText);
        break;
    case FILE_LOCATION_DATA:
        composed = CombinePath(GetDataFolder(), restText);
        break;
#if !OX_KERNEL_PRIVATE
    case FILE_LOCATION_USER_DATA:
        composed = CombinePath(GetUserDataFolder(), restText);
        break;
#endif
    case FILE_LOCATION_CLOUD:
        // Cloud names come from outside (save slots, remote listings): they must
        // stay inside the cloud folder.
        if (IsContainedRelativePath(rest))
            composed = CombinePath(GetCloudFolder(), restText);
        break;
    case FILE_LOCATION_HTTP:
        if (!IsAbsolutePath(rest))
            composed = restText;
        break;
    case FILE_LOCATION_WINRES:
        composed = restText;
        break;
    default: // the executable's folder: executable, assets, sdcard, media, local, bundle
        composed = CombinePath(GetExecutableFolder(), restText);
        break;
    }
    location = resolved;
    backEndPath = std::move(composed);
    return true;
}
} // namespace OX_KERNEL_NS::Util
