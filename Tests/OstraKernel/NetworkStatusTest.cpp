#include "Network/NetworkStatus.h"

#include "Platform/Host.h"
#include "Platform/Platform.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

using namespace ox;
using Internal::NetworkStatusImpl;

namespace
{
class FixedStatus final : public INetworkStatus
{
public:
    bool IsConnected() override { return true; }
};

class StatusHost : public BaseHost<>
{
public:
    std::shared_ptr<INetworkStatus> GetNetworkStatus() override
    {
        ++calls;
        return status;
    }

    std::shared_ptr<INetworkStatus> status;
    int calls = 0;
};

class NetworkStatusTest : public ::testing::Test
{
protected:
    void TearDown() override { SetHost(nullptr); }
};

// One entry of a hand-made interface list, as getifaddrs would report it.
struct Interface
{
    const char* name;
    unsigned int flags;
    int family; // AF_UNSPEC: no address at all
};

// Builds the chain of ifaddrs entries over storage that outlives the test.
class InterfaceList
{
public:
    explicit InterfaceList(const std::vector<Interface>& interfaces)
        : m_entries(interfaces.size()), m_addresses(interfaces.size())
    {
        for (size_t i = 0; i < interfaces.size(); ++i)
        {
            ifaddrs& entry = m_entries[i];
            entry.ifa_name = const_cast<char*>(interfaces[i].name);
            entry.ifa_flags = interfaces[i].flags;
            if (interfaces[i].family != AF_UNSPEC)
            {
                m_addresses[i].ss_family = static_cast<sa_family_t>(interfaces[i].family);
                entry.ifa_addr = reinterpret_cast<sockaddr*>(&m_addresses[i]);
            }
            entry.ifa_next = i + 1 < interfaces.size() ? &m_entries[i + 1] : nullptr;
        }
    }

    const ifaddrs* Head() const { return m_entries.empty() ? nullptr : m_entries.data(); }

private:
    std::vector<ifaddrs> m_entries;
    std::vector<sockaddr_storage> m_addresses;
};
} // namespace

TEST_F(NetworkStatusTest, ConnectedOnlyThroughAnAddressedInterfaceBeyondLoopback)
{
    constexpr unsigned int live = IFF_UP | IFF_RUNNING;
    const Interface loopback = {"lo", live | IFF_LOOPBACK, AF_INET};
    struct Case
    {
        const char* description;
        std::vector<Interface> interfaces;
        bool connected;
    };
    const std::vector<Case> cases = {
        {"no interfaces", {}, false},
        {"loopback only", {loopback, {"lo", live | IFF_LOOPBACK, AF_INET6}}, false},
        {"up but cable out", {loopback, {"eth0", IFF_UP, AF_INET}}, false},
        {"running but down", {loopback, {"eth0", IFF_RUNNING, AF_INET6}}, false},
        {"link without address", {loopback, {"eth0", live, AF_PACKET}, {"eth1", live, AF_UNSPEC}}, false},
        {"IPv4 address", {loopback, {"eth0", live, AF_INET}}, true},
        {"IPv6 address", {{"eth0", live, AF_PACKET}, {"wlan0", live, AF_INET6}, loopback}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        const InterfaceList list(c.interfaces);
        EXPECT_EQ(NetworkStatusImpl::HasConnectedInterface(list.Head()), c.connected);
    }
}

TEST_F(NetworkStatusTest, HostStatusIsReturnedUnchanged)
{
    StatusHost host;
    host.status = std::make_shared<FixedStatus>();
    SetHost(&host);
    EXPECT_EQ(GetNetworkStatus(), host.status);
    EXPECT_EQ(GetNetworkStatus(), host.status);
    EXPECT_EQ(host.calls, 2);
}

TEST_F(NetworkStatusTest, EmptyHostAnswerGivesAFreshDefaultEachCall)
{
    StatusHost host;
    SetHost(&host);
    const std::shared_ptr<INetworkStatus> first = GetNetworkStatus();
    const std::shared_ptr<INetworkStatus> second = GetNetworkStatus();
    EXPECT_EQ(host.calls, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<NetworkStatusImpl*>(first.get()), nullptr);
    // The machine's real answer is not known here; asking must simply work.
    (void)first->IsConnected();

    SetHost(nullptr);
    EXPECT_NE(dynamic_cast<NetworkStatusImpl*>(GetNetworkStatus().get()), nullptr);
}
