#include "Network/NetworkStatus.h"

#include "Platform/Host.h"
#include "Platform/Platform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace OX_KERNEL_NS
{
std::shared_ptr<INetworkStatus> GetNetworkStatus()
{
    if (IHost* host = GetHost())
    {
        if (std::shared_ptr<INetworkStatus> status = host->GetNetworkStatus())
            return status;
    }
    return Internal::NetworkStatusImpl::Create();
}

namespace Internal
{
// Nothing to load: the interface list is asked for on each question, so the
// answer follows cables, Wi-Fi and VPNs as they come and go.
std::shared_ptr<NetworkStatusImpl> NetworkStatusImpl::Create()
{
    return std::make_shared<NetworkStatusImpl>();
}

bool NetworkStatusImpl::IsConnected()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    const bool connected = HasConnectedInterface(interfaces);
    freeifaddrs(interfaces);
    return connected;
}

bool NetworkStatusImpl::HasConnectedInterface(const ifaddrs* interfaces)
{
    constexpr unsigned int kUpAndRunning = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr)
            continue;
        const sa_family_t family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        if ((entry->ifa_flags & kUpAndRunning) != kUpAndRunning || (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        return true;
    }
    return false;
}
} // namespace Internal
} // namespace OX_KERNEL_NS
