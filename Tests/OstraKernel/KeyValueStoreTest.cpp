// The key-value store on a real SQLite file in a temporary folder.
// A second, raw sqlite3 connection looks at the file from outside: what rows
// were written, whether a write happened at all, and who holds a lock.

#include "Database/SqliteStore.h"
#include "LogCapture.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace ox;

namespace
{
using ox::test::ScopedEnv;

// A host whose data folder is the test's, never the computed default.
class DataFolderHost : public BaseHost<>
{
public:
    explicit DataFolderHost(std::string folder) : m_folder(std::move(folder)) {}
    const std::string& GetDataFolder() override { return m_folder; }

private:
    std::string m_folder;
};

struct Row
{
    std::string name;
    int type;
    std::optional<std::string> value; // nothing for NULL

    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{" << row.name << ", " << row.type << ", " << (row.value ? "'" + *row.value + "'" : "NULL")
               << "}";
}

// A connection of the test's own to the store's file.
class RawDb
{
public:
    explicit RawDb(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK); }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    int Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    void Insert(const std::string& name, int type, const std::optional<std::string>& value)
    {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_db,
                                     "INSERT OR REPLACE INTO store (name, type, value) VALUES (?, ?, ?)", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, type);
        if (value)
            sqlite3_bind_text(statement, 3, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, 3);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(m_db);
        sqlite3_finalize(statement);
    }

    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT name, type, value FROM store ORDER BY name", -1, &statement,
                               nullptr) != SQLITE_OK)
        {
            ADD_FAILURE() << sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            Row row{reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                    sqlite3_column_int(statement, 1), std::nullopt};
            if (sqlite3_column_type(statement, 2) != SQLITE_NULL)
                row.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
                                        static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    // Changes whenever another connection commits to the file.
    int DataVersion()
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &statement, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
        const int version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }

private:
    sqlite3* m_db = nullptr;
};

class KeyValueStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-kvstore-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Nothing here may reach the real profile.
        m_env.emplace_back("HOME", (m_root / "home").string());
        m_env.emplace_back("XDG_DATA_HOME", (m_root / "xdg-data").string());
        m_env.emplace_back("XDG_CACHE_HOME", (m_root / "xdg-cache").string());
    }
    void TearDown() override
    {
        SetHost(nullptr);
        m_env.clear();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path DbPath() const { return m_root / "test.db"; }
    std::shared_ptr<SqliteStore> OpenStore() { return SqliteStore::Open(DbPath().string()); }

    static void WriteBytes(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path m_root;
    std::list<ScopedEnv> m_env;
};
} // namespace

// --- Keys, types and text forms -----------------------------------------------------------------

TEST_F(KeyValueStoreTest, SetIntWritesOneRowUnderTheFullKey)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("", "x", 5);
    store->SetInt("A", "x", 5);

    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"custom.A.x", 1, "5"}, {"default.x", 1, "5"}}));
}

TEST_F(KeyValueStoreTest, PointerAndLengthArgumentsTakeExactlyTheirBytes)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const char domain[] = "DomainXXX";
    const char name[] = "nameYYY";
    const char value[] = "valueZZZ";
    store->SetString(domain, 6, name, 4, value, 5);
    EXPECT_EQ(store->GetString(domain, 6, name, 4, "none"), "value");
    store->SetInt(nullptr, 0, name, 4, 3);
    EXPECT_EQ(store->GetInt(nullptr, 0, name, 4, 0), 3);

    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"custom.Domain.name", 3, "value"}, {"default.name", 1, "3"}}));
}

TEST_F(KeyValueStoreTest, EveryTypeIsWrittenInItsTextFormAndReadBackAfterReopening)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetBool("D", "yes", true);
        store->SetBool("D", "no", false);
        store->SetInt("D", "int", -123456);
        store->SetFloat("D", "float", 1.5f);
        store->SetFloat("D", "tenth", 0.1f);
        store->SetString("D", "text", "h\xC3\xA9llo, 'world'");
        store->SetString("D", "x'); DROP TABLE store; --", "injected?");
    }

    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"custom.D.float", 2, "1.5"},
                                            {"custom.D.int", 1, "-123456"},
                                            {"custom.D.no", 0, "false"},
                                            {"custom.D.tenth", 2, "0.100000001"},
                                            {"custom.D.text", 3, "h\xC3\xA9llo, 'world'"},
                                            {"custom.D.x'); DROP TABLE store; --", 3, "injected?"},
                                            {"custom.D.yes", 0, "true"}}));

    // A new store: every answer comes from the file, none from a cache.
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->GetBool("D", "yes", false));
    EXPECT_FALSE(store->GetBool("D", "no", true));
    EXPECT_EQ(store->GetInt("D", "int", 0), -123456);
    EXPECT_FLOAT_EQ(store->GetFloat("D", "float", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(store->GetFloat("D", "tenth", 0.0f), 0.1f);
    EXPECT_EQ(store->GetString("D", "text", ""), "h\xC3\xA9llo, 'world'");
    EXPECT_EQ(store->GetString("D", "x'); DROP TABLE store; --", ""), "injected?");
}

TEST_F(KeyValueStoreTest, FloatsComeBackBitForBit)
{
    const float values[] = {3.14159274f,
                            0.1f,
                            -1.0f / 3.0f,
                            16777217.0f, // rounds to 16777216 as a float
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::nextafter(1.0f, 2.0f)};
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < std::size(values); ++i)
            store->SetFloat("F", std::to_string(i).c_str(), values[i]);
    }
    auto store = OpenStore(); // read from the file, not from a cache
    ASSERT_TRUE(store);
    for (size_t i = 0; i < std::size(values); ++i)
    {
        const float read = store->GetFloat("F", std::to_string(i).c_str(), 0.0f);
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(values[i])) << values[i];
    }
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows()[0], (Row{"custom.F.0", 2, "3.14159274"}));
}

TEST_F(KeyValueStoreTest, BoolsReadTheParsersForms)
{
    {
        RawDb raw(DbPath());
        ASSERT_EQ(raw.Exec("CREATE TABLE store (name TEXT PRIMARY KEY, type INT, value TEXT)"), SQLITE_OK);
        raw.Insert("default.one", 0, "1");
        raw.Insert("default.zero", 0, "0");
        raw.Insert("default.upper", 0, "TRUE");
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->GetBool("", "one", false));
    EXPECT_FALSE(store->GetBool("", "zero", true));
    EXPECT_TRUE(store->GetBool("", "upper", false));
}

TEST_F(KeyValueStoreTest, AValueOfAnotherTypeReadsAsTheDefault)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetString("", "n", "7");
    EXPECT_EQ(store->GetInt("", "n", -1), -1);
    EXPECT_EQ(store->GetString("", "n", ""), "7");

    // A second type replaces the row and its type.
    store->SetInt("", "n", 3);
    EXPECT_EQ(store->GetInt("", "n", -1), 3);
    EXPECT_EQ(store->GetString("", "n", "none"), "none");
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"default.n", 1, "3"}}));
}

TEST_F(KeyValueStoreTest, WritingBackAnEarlierValueAfterATypeChangeIsNotSkipped)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("", "k", 5);
    store->SetString("", "k", "five");
    store->SetInt("", "k", 5); // the row now holds the text: this is a change
    EXPECT_EQ(store->GetInt("", "k", 0), 5);
    EXPECT_EQ(store->GetString("", "k", "none"), "none");

    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"default.k", 1, "5"}}));
}

TEST_F(KeyValueStoreTest, DomainsAndNamesThatMakeTheSameKeyShareOneValue)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetString("A.b", "c", "first");
    EXPECT_EQ(store->GetString("A.b", "c", ""), "first");
    store->SetString("A", "b.c", "second");
    EXPECT_EQ(store->GetString("A.b", "c", ""), "second");

    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"custom.A.b.c", 3, "second"}}));
}

// --- Defaults -------------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, AMissingValueGivesTheDefaultOnEveryReadAndIsFoundOnceWritten)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("", "missing", "dflt"), "dflt");
    EXPECT_EQ(store->GetString("", "missing", "other"), "other");
    EXPECT_EQ(store->GetInt("", "missing", 42), 42);

    // A miss is not remembered: a row that appears later is found.
    RawDb raw(DbPath());
    raw.Insert("default.missing", 3, "arrived");
    EXPECT_EQ(store->GetString("", "missing", "dflt"), "arrived");
}

TEST_F(KeyValueStoreTest, TextsThatDoNotParseGiveTheDefault)
{
    {
        RawDb raw(DbPath());
        ASSERT_EQ(raw.Exec("CREATE TABLE store (name TEXT PRIMARY KEY, type INT, value TEXT)"), SQLITE_OK);
        raw.Insert("default.int", 1, "abc");
        raw.Insert("default.emptyInt", 1, "");
        raw.Insert("default.nullInt", 1, std::nullopt);
        raw.Insert("default.bool", 0, "yes");
        raw.Insert("default.float", 2, "one point five");
        raw.Insert("default.nullText", 3, std::nullopt);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("", "int", 9), 9);
    EXPECT_EQ(store->GetInt("", "emptyInt", 9), 9);
    EXPECT_EQ(store->GetInt("", "nullInt", 9), 9);
    EXPECT_TRUE(store->GetBool("", "bool", true));
    EXPECT_FALSE(store->GetBool("", "bool", false));
    EXPECT_FLOAT_EQ(store->GetFloat("", "float", 2.5f), 2.5f);
    // A NULL text reads as the empty text, not as the default.
    EXPECT_EQ(store->GetString("", "nullText", "dflt"), "");
}

TEST_F(KeyValueStoreTest, AnEmptyTextIsStoredAndReadAsEmpty)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetString("", "e", "");
        EXPECT_EQ(store->GetString("", "e", "dflt"), "");
        store->SetString(nullptr, 0, "n", 1, nullptr, 0);
        EXPECT_EQ(store->GetString("", "n", "dflt"), "");
    }
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"default.e", 3, ""}, {"default.n", 3, ""}}));
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("", "e", "dflt"), "");
}

TEST_F(KeyValueStoreTest, AnEmptyNameIsRefusedAndLogged)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    test::ScopedLogCapture log;
    EXPECT_EQ(store->GetInt("D", "", 3), 3);
    store->SetInt("D", "", 4);
    store->SetString(nullptr, 0, nullptr, 0, "v", 1);
    EXPECT_EQ(store->GetString("D", "", "dflt"), "dflt");
    EXPECT_EQ(log.Count("SqliteStore: Name must be not null."), 4u);
    const auto entry = log.Find("SqliteStore: Name must be not null.");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->letter, 'e'); // error

    RawDb raw(DbPath());
    EXPECT_TRUE(raw.Rows().empty());
}

// --- Writes --------------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, WritingTheSameValueTwiceWritesOnce)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    RawDb raw(DbPath());
    int version = raw.DataVersion();

    store->SetInt("", "x", 5);
    EXPECT_NE(raw.DataVersion(), version);
    version = raw.DataVersion();

    store->SetInt("", "x", 5);
    EXPECT_EQ(raw.DataVersion(), version) << "an unchanged value was written again";

    store->SetString("", "s", "text");
    version = raw.DataVersion();
    store->SetString("", "s", "text");
    EXPECT_EQ(raw.DataVersion(), version);

    store->SetInt("", "x", 6);
    EXPECT_NE(raw.DataVersion(), version);
}

TEST_F(KeyValueStoreTest, AValueReadFromTheFileIsNotWrittenBack)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("", "x", 5);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    RawDb raw(DbPath());
    const int version = raw.DataVersion();
    EXPECT_EQ(store->GetInt("", "x", 0), 5);
    store->SetInt("", "x", 5);
    EXPECT_EQ(raw.DataVersion(), version);
}

TEST_F(KeyValueStoreTest, AWriteThatFailsIsAnsweredFromTheCacheAndTriedAgain)
{
    auto store = OpenStore();
    ASSERT_TRUE(store);
    RawDb raw(DbPath());
    ASSERT_EQ(raw.Exec("BEGIN IMMEDIATE"), SQLITE_OK); // holds the write lock

    {
        test::ScopedLogCapture log;
        store->SetInt("", "x", 5);
        EXPECT_EQ(log.Count("SqliteStore: Failed to insert/update value with error: database is locked"), 1u);
    }
    EXPECT_EQ(store->GetInt("", "x", 0), 5);

    ASSERT_EQ(raw.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(raw.Rows().empty());
    store->SetInt("", "x", 5);
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"default.x", 1, "5"}}));
}

// --- Opening, sharing and closing ------------------------------------------------------------

TEST_F(KeyValueStoreTest, OpeningAPathTwiceSharesOneStoreUntilItIsReleased)
{
    auto first = OpenStore();
    ASSERT_TRUE(first);
    first->SetInt("", "x", 1);
    EXPECT_EQ(first->GetInt("", "x", 0), 1);

    // Changed from outside: the open store keeps answering from its cache.
    {
        RawDb raw(DbPath());
        raw.Insert("default.x", 1, "2");
    }
    auto second = OpenStore();
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->GetInt("", "x", 0), 1);

    auto other = SqliteStore::Open((m_root / "other.db").string());
    ASSERT_TRUE(other);
    EXPECT_NE(other.get(), first.get());

    // Released by every holder: the next open makes a new connection and cache.
    first.reset();
    second.reset();
    auto third = OpenStore();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetInt("", "x", 0), 2);
}

TEST_F(KeyValueStoreTest, StoresReleasedAndOpenedOnManyThreadsStayUsable)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [this, t]
            {
                const std::string name = "t" + std::to_string(t);
                for (int round = 0; round < kRounds; ++round)
                {
                    auto store = OpenStore();
                    ASSERT_TRUE(store);
                    store->SetInt("Threads", name, round);
                    EXPECT_EQ(store->GetInt("Threads", name, -1), round);
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(store->GetInt("Threads", "t" + std::to_string(t), -1), kRounds - 1);
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeOpenedGivesNoStore)
{
    test::ScopedLogCapture log;
    EXPECT_FALSE(SqliteStore::Open((m_root / "no" / "such" / "folder" / "x.db").string()));
    const auto entry =
        log.Find("SqliteStore: Failed to open database with error: unable to open database file");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->letter, 'm'); // information
}

TEST_F(KeyValueStoreTest, AFileThatIsNotADatabaseIsDeletedAndRebuilt)
{
    std::string garbage;
    for (int i = 0; i < 256; ++i)
        garbage += "garbage!";
    WriteBytes(DbPath(), garbage);

    test::ScopedLogCapture log;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto entry =
        log.Find("SqliteStore: Failed to create store table with error: file is not a database");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->letter, 'e'); // error

    store->SetString("", "after", "rebuilt");
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"default.after", 3, "rebuilt"}}));
}

TEST_F(KeyValueStoreTest, ACorruptDatabaseIsDeletedAndRebuilt)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetString("", "before", "lost");
    }
    // A valid header over a damaged first page (the schema).
    {
        std::fstream file(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(100);
        file << std::string(400, '\xA5');
    }

    test::ScopedLogCapture log;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(
        log.Find("SqliteStore: Failed to create store table with error: database disk image is malformed"));
    EXPECT_EQ(store->GetString("", "before", "gone"), "gone");
    store->SetString("", "after", "rebuilt");
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"default.after", 3, "rebuilt"}}));
}

TEST_F(KeyValueStoreTest, AFileLockedByAnotherConnectionIsNotDeleted)
{
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetString("Kernel", "GetUniqueDeviceId", "0123456789ABCDEF0123456789ABCDEF");
    }
    const auto sizeBefore = fs::file_size(DbPath());

    RawDb locker(DbPath());
    ASSERT_EQ(locker.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(OpenStore()); // not now: the values are someone else's to hold
        EXPECT_TRUE(log.Find("SqliteStore: Failed to create store table with error: database is locked"));
    }
    ASSERT_TRUE(fs::exists(DbPath()));
    EXPECT_EQ(fs::file_size(DbPath()), sizeBefore);
    ASSERT_EQ(locker.Exec("COMMIT"), SQLITE_OK);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("Kernel", "GetUniqueDeviceId", ""), "0123456789ABCDEF0123456789ABCDEF");
}

// --- The default store ------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, TheDefaultStoreLivesInTheDataFolderWhichItCreates)
{
    const fs::path data = m_root / "profile" / "data";
    DataFolderHost host(data.string() + "/");
    SetHost(&host);

    auto store = SqliteStore::GetDefaultStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(fs::is_regular_file(data / ".ostra_db"));
    EXPECT_EQ(SqliteStore::GetDefaultStore().get(), store.get());
    EXPECT_EQ(SqliteStore::Open(Util::CombinePath(Util::GetDataFolder(), ".ostra_db")).get(), store.get());

    store->SetBool("Settings", "fullscreen", true);
    RawDb raw(data / ".ostra_db");
    EXPECT_EQ(raw.Rows(), (std::vector<Row>{{"custom.Settings.fullscreen", 0, "true"}}));
}
