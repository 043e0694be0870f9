// What only the promotion library's instance of the kernel offers: services
// that ask its own host first, the user's country and its resource folder.

#include "Platform/Platform.h"

#if OX_KERNEL_PRIVATE

#include "Network/NetworkStatus.h"
#include "Platform/Host.h"

#include <cstdlib>
#include <string_view>

namespace OX_KERNEL_NS::Util
{
namespace
{
// The environment variable that names the locale of the address category,
// by POSIX precedence; an empty variable counts as unset.
std::string_view AddressLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_ADDRESS", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
} // namespace

bool OpenURLThroughHost(const std::string& address, bool flag)
{
    if (IHost* host = GetHost(); host != nullptr && host->OpenURL(address, flag))
        return true;
    return OpenURL(address);
}

bool IsNetworkAvailable()
{
    if (std::shared_ptr<INetworkStatus> status = GetNetworkStatus())
        return status->IsConnected();
    IHost* host = GetHost();
    return host == nullptr || host->IsNetworkAvailable();
}

std::string GetCountryCode()
{
    // language[_territory][.codeset][@modifier]: "de_AT.UTF-8@euro" gives "AT".
    std::string_view locale = AddressLocaleName();
    const size_t separator = locale.find('_');
    if (separator == std::string_view::npos)
        return {};
    std::string_view territory = locale.substr(separator + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    if (territory.empty() || territory.size() > 8)
        return {};
    for (const char c : territory)
    {
        if (!IsAsciiLetterOrDigit(c))
            return {};
    }
    return std::string(territory);
}

std::string GetResourceFolder()
{
    IHost* host = GetHost();
    std::string folder = host != nullptr ? host->GetCacheFolder() : std::string();
    if (folder.empty())
        return GetExecutableFolder();
    const char last = folder.back();
    if (last != '/' && last != ':' && last != '\\')
        folder += '\\';
    return folder;
}
} // namespace OX_KERNEL_NS::Util

#endif
