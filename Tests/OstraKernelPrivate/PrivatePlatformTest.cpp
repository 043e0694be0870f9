// The private kernel instance's platform services that ask its own host
// first, its country code and its resource folder (this executable links oxprv).
#include "PrivateKernelTestSupport.h"

#include "Network/NetworkStatus.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace oxprv;
using ox::test::ScopedEnv;

namespace
{
class FixedStatus final : public INetworkStatus
{
public:
    explicit FixedStatus(bool connected) : m_connected(connected) {}
    bool IsConnected() override { return m_connected; }

private:
    bool m_connected;
};

class PrivateHost : public BaseHost<>
{
public:
    bool OpenURL(const std::string& address, bool flag) override
    {
        opened.emplace_back(address, flag);
        return opens;
    }
    bool IsNetworkAvailable() override
    {
        ++networkQuestions;
        return true;
    }
    std::shared_ptr<INetworkStatus> GetNetworkStatus() override { return status; }

    bool opens = false;
    std::vector<std::pair<std::string, bool>> opened;
    std::shared_ptr<INetworkStatus> status;
    int networkQuestions = 0;
};

class PrivatePlatformTest : public ::testing::Test
{
protected:
    void TearDown() override { SetHost(nullptr); }
};

// A folder whose fake "xdg-open" writes the address it is given to a file.
class FakeOpener
{
public:
    FakeOpener()
    {
        char pattern[] = "/tmp/oxprv-opener-XXXXXX";
        m_folder = mkdtemp(pattern);
        std::ofstream script(m_folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
        script.close();
        std::filesystem::permissions(m_folder / "xdg-open", std::filesystem::perms::owner_all);
    }
    ~FakeOpener() { std::filesystem::remove_all(m_folder); }
    std::string Folder() const { return m_folder.string(); }

    // The address the opener was started with, or empty when it was not
    // started within a generous wait (it runs in a process nobody waits for).
    std::string WaitForAddress() const
    {
        const std::filesystem::path out = m_folder / "xdg-open.out";
        for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_folder;
};
} // namespace

TEST_F(PrivatePlatformTest, TheHostOpensTheAddressFirstWithTheCallersFlag)
{
    PrivateHost host;
    host.opens = true;
    SetHost(&host);
    // The host decides what it opens; the kernel's own opener is not reached.
    EXPECT_TRUE(Util::OpenURLThroughHost("https://example.com/a", true));
    EXPECT_TRUE(Util::OpenURLThroughHost("about:news", false));
    const std::vector<std::pair<std::string, bool>> expected = {{"https://example.com/a", true},
                                                                {"about:news", false}};
    EXPECT_EQ(host.opened, expected);
}

TEST_F(PrivatePlatformTest, AnAddressTheHostDeclinesGoesToTheDesktopsOpener)
{
    FakeOpener opener;
    const char* systemPath = std::getenv("PATH");
    ScopedEnv path("PATH", opener.Folder() + ":" + (systemPath ? systemPath : "/usr/bin:/bin"));
    PrivateHost host;
    SetHost(&host);
    EXPECT_TRUE(Util::OpenURLThroughHost("https://example.com/b", true));
    EXPECT_EQ(opener.WaitForAddress(), "https://example.com/b");
    EXPECT_EQ(host.opened.size(), 1u);
}

TEST_F(PrivatePlatformTest, TheFallbackRefusesWhatTheDesktopsOpenerMustNotGet)
{
    PrivateHost host;
    SetHost(&host);
    EXPECT_FALSE(Util::OpenURLThroughHost("file:///etc/passwd", false));
    EXPECT_EQ(host.opened.size(), 1u);
    SetHost(nullptr);
    EXPECT_FALSE(Util::OpenURLThroughHost("javascript:alert(1)", false));
}

TEST_F(PrivatePlatformTest, NetworkAnswerComesFromTheStatusObject)
{
    PrivateHost host;
    SetHost(&host);
    host.status = std::make_shared<FixedStatus>(false);
    EXPECT_FALSE(Util::IsNetworkAvailable());
    host.status = std::make_shared<FixedStatus>(true);
    EXPECT_TRUE(Util::IsNetworkAvailable());
    // The host's own answer is for when no status object can be had.
    EXPECT_EQ(host.networkQuestions, 0);

    // Without the host's object, the kernel's own looks at the interfaces.
    host.status = nullptr;
    EXPECT_EQ(Util::IsNetworkAvailable(), Internal::NetworkStatusImpl::Create()->IsConnected());
    SetHost(nullptr);
    EXPECT_EQ(Util::IsNetworkAvailable(), Internal::NetworkStatusImpl::Create()->IsConnected());
}

TEST_F(PrivatePlatformTest, CountryCodeIsTheTerritoryOfTheUsersLocale)
{
    struct Case
    {
        const char* lcAll;
        const char* lcAddress;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_AT.UTF-8@euro", "AT"},
        {nullptr, nullptr, "sr_RS@latin", "RS"},
        {nullptr, nullptr, "pt_BR", "BR"},
        {"fr_CA.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "CA"},
        {"", "en_GB.UTF-8", "de_DE.UTF-8", "GB"}, // empty counts as unset
        {nullptr, nullptr, "es_419", "419"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, "en", ""},
        {nullptr, nullptr, "en_.UTF-8", ""},
        {nullptr, nullptr, "xx_ABCDEFGHI", ""}, // longer than eight characters
        {nullptr, nullptr, "xx_A/B", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcAddress ? c.lcAddress : "-") + " " +
                     (c.lang ? c.lang : "-"));
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcAddress("LC_ADDRESS", c.lcAddress);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Util::GetCountryCode(), c.expected);
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST_F(PrivatePlatformTest, ResourceFolderIsTheHostsCacheOverrideOrTheExecutablesFolder)
{
    EXPECT_EQ(Util::GetResourceFolder(), Util::GetExecutableFolder());
    PrivateHost host;
    SetHost(&host);
    EXPECT_EQ(Util::GetResourceFolder(), Util::GetExecutableFolder());
    const std::pair<const char*, const char*> cases[] = {
        {"/var/cache/promo", "/var/cache/promo\\"},
        {"/var/cache/promo/", "/var/cache/promo/"},
        {"c:\\promo\\", "c:\\promo\\"},
        {"cloud:", "cloud:"},
    };
    for (const auto& [override, expected] : cases)
    {
        host.SetCacheFolder(override);
        EXPECT_EQ(Util::GetResourceFolder(), expected) << override;
    }
}
