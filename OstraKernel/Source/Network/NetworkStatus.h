#pragma once

// Whether the machine has a network connection right now. The application host
// may answer with a status object of its own; otherwise the kernel's default
// looks at the network interfaces.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <memory>

struct ifaddrs;

namespace OX_KERNEL_NS
{
class INetworkStatus : public NonCopyable
{
public:
    virtual ~INetworkStatus() = default;
    virtual bool IsConnected() = 0;
};

// The host's status object when it supplies one, else a new default object on
// every call (nothing is cached). Callers take an empty pointer as "not connected".
std::shared_ptr<INetworkStatus> GetNetworkStatus();

namespace Internal
{
// Connected when an interface other than loopback is up and running with an
// IPv4 or IPv6 address.
class NetworkStatusImpl final : public INetworkStatus
{
public:
    static std::shared_ptr<NetworkStatusImpl> Create();

    bool IsConnected() override;

    // The test applied to the interface list of getifaddrs (null-terminated chain).
    static bool HasConnectedInterface(const ifaddrs* interfaces);
};
} // namespace Internal
} // namespace OX_KERNEL_NS
