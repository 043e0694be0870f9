// The unique application, device and vendor identifiers, kept in
// a default store that lies in a temporary data folder.

#include "Utilities/UniqueIds.h"
#include "Database/SqliteStore.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
using ox::test::ScopedEnv;

// The test's data folder and, when set, identifiers of the host's own.
class IdHost : public BaseHost<>
{
public:
    explicit IdHost(std::string folder) : m_folder(std::move(folder)) {}
    const std::string& GetDataFolder() override { return m_folder; }
    std::string GetUniqueApplicationId() override { return applicationId; }
    std::string GetUniqueDeviceId() override { return deviceId; }
    std::string GetUniqueVendorId() override { return vendorId; }

    std::string applicationId;
    std::string deviceId;
    std::string vendorId;

private:
    std::string m_folder;
};

bool IsKernelMadeId(const std::string& id)
{
    if (id.size() != 32)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

class UniqueIdsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-uniqueids-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_env.emplace_back("HOME", (m_root / "home").string());
        m_env.emplace_back("XDG_DATA_HOME", (m_root / "xdg-data").string());
        m_env.emplace_back("XDG_CACHE_HOME", (m_root / "xdg-cache").string());
        m_host.emplace((m_root / "data").string() + "/");
        SetHost(&*m_host);
    }
    void TearDown() override
    {
        SetHost(nullptr);
        m_env.clear();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path DbPath() const { return m_root / "data" / ".ostra_db"; }

    // The rows of the kernel's domain, read with a connection of the test's own:
    // full key to (type, value).
    std::map<std::string, std::pair<int, std::string>> KernelRows() const
    {
        std::map<std::string, std::pair<int, std::string>> rows;
        if (!fs::exists(DbPath()))
            return rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type, value FROM store WHERE name LIKE 'custom.Kernel.%'",
                               -1, &statement, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = {
                    sqlite3_column_int(statement, 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))};
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    fs::path m_root;
    std::list<ScopedEnv> m_env;
    std::optional<IdHost> m_host;
};
} // namespace

TEST_F(UniqueIdsTest, TheDeviceIdIsMadeOnceAndKeptInTheDefaultStore)
{
    const std::string id = Util::GetUniqueDeviceId();
    EXPECT_TRUE(IsKernelMadeId(id)) << id;
    using Rows = std::map<std::string, std::pair<int, std::string>>;
    EXPECT_EQ(KernelRows(), (Rows{{"custom.Kernel.GetUniqueDeviceId", {3, id}}}));

    // No store is held between calls: the second call reads the file again.
    EXPECT_EQ(Util::GetUniqueDeviceId(), id);
    EXPECT_EQ(KernelRows(), (Rows{{"custom.Kernel.GetUniqueDeviceId", {3, id}}}));

    auto store = SqliteStore::GetDefaultStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("Kernel", "GetUniqueDeviceId", ""), id);
}

TEST_F(UniqueIdsTest, TheApplicationIdIsMadeOnItsOwnAndDiffers)
{
    const std::string application = Util::GetUniqueApplicationId();
    const std::string device = Util::GetUniqueDeviceId();
    EXPECT_TRUE(IsKernelMadeId(application)) << application;
    EXPECT_TRUE(IsKernelMadeId(device)) << device;
    EXPECT_NE(application, device);
    EXPECT_EQ(Util::GetUniqueApplicationId(), application);

    const auto rows = KernelRows();
    ASSERT_EQ(rows.count("custom.Kernel.GetUniqueApplicationId"), 1u);
    EXPECT_EQ(rows.at("custom.Kernel.GetUniqueApplicationId").second, application);
}

TEST_F(UniqueIdsTest, AStoredTextIsReturnedUnchangedWhateverItsForm)
{
    {
        auto store = SqliteStore::GetDefaultStore();
        ASSERT_TRUE(store);
        store->SetString("Kernel", "GetUniqueDeviceId", "{legacy-device-id}");
    }
    EXPECT_EQ(Util::GetUniqueDeviceId(), "{legacy-device-id}");
    EXPECT_EQ(KernelRows().at("custom.Kernel.GetUniqueDeviceId").second, "{legacy-device-id}");
}

TEST_F(UniqueIdsTest, TheStoreHeldByACallerIsShared)
{
    auto store = SqliteStore::GetDefaultStore();
    ASSERT_TRUE(store);
    const std::string id = Util::GetUniqueApplicationId();
    EXPECT_EQ(store->GetString("Kernel", "GetUniqueApplicationId", ""), id);
}

TEST_F(UniqueIdsTest, AHostsIdentifiersWinAndAreNotStored)
{
    m_host->deviceId = "host-device";
    m_host->applicationId = "host-application";
    EXPECT_EQ(Util::GetUniqueDeviceId(), "host-device");
    EXPECT_EQ(Util::GetUniqueApplicationId(), "host-application");
    EXPECT_TRUE(KernelRows().empty());

    // Asked again on every call.
    m_host->deviceId = "changed";
    EXPECT_EQ(Util::GetUniqueDeviceId(), "changed");

    // A host without one leaves it to the kernel.
    m_host->deviceId.clear();
    EXPECT_TRUE(IsKernelMadeId(Util::GetUniqueDeviceId()));
}

TEST_F(UniqueIdsTest, TheVendorIdIsTheHostsOnly)
{
    EXPECT_EQ(Util::GetUniqueVendorId(), "");
    m_host->vendorId = "vendor";
    EXPECT_EQ(Util::GetUniqueVendorId(), "vendor");
    SetHost(nullptr);
    EXPECT_EQ(Util::GetUniqueVendorId(), "");

    BaseHost<> baseHost;
    SetHost(&baseHost);
    EXPECT_EQ(Util::GetUniqueVendorId(), "");
    SetHost(&*m_host);
    EXPECT_FALSE(fs::exists(DbPath()));
}

TEST_F(UniqueIdsTest, WithoutADefaultStoreNothingIsMade)
{
    // The data folder lies under a file: neither the folder nor the store can exist.
    std::ofstream(m_root / "file") << "x";
    IdHost blocked((m_root / "file" / "data").string() + "/");
    SetHost(&blocked);
    EXPECT_EQ(Util::GetUniqueDeviceId(), "");
    EXPECT_EQ(Util::GetUniqueApplicationId(), "");

    blocked.deviceId = "host-device";
    EXPECT_EQ(Util::GetUniqueDeviceId(), "host-device");
}

TEST_F(UniqueIdsTest, RacingFirstCallsAllGetTheSameIdentifier)
{
    constexpr int kThreads = 16;
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round)
    {
        std::error_code ignored;
        fs::remove(DbPath(), ignored); // a machine that has never made one

        std::vector<std::string> devices(kThreads);
        std::vector<std::string> applications(kThreads);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(
                [&, t]
                {
                    start.arrive_and_wait();
                    devices[t] = Util::GetUniqueDeviceId();
                    applications[t] = Util::GetUniqueApplicationId();
                });
        for (std::thread& thread : threads)
            thread.join();

        const std::set<std::string> distinctDevices(devices.begin(), devices.end());
        const std::set<std::string> distinctApplications(applications.begin(), applications.end());
        ASSERT_EQ(distinctDevices.size(), 1u) << "round " << round;
        ASSERT_EQ(distinctApplications.size(), 1u) << "round " << round;
        EXPECT_TRUE(IsKernelMadeId(devices[0]));
        EXPECT_EQ(KernelRows().at("custom.Kernel.GetUniqueDeviceId").second, devices[0]);
        EXPECT_EQ(KernelRows().at("custom.Kernel.GetUniqueApplicationId").second, applications[0]);
    }
}
