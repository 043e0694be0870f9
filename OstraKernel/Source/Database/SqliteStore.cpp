#include "Database/SqliteStore.h"

#include "Platform/Platform.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

namespace OX_KERNEL_NS
{
namespace
{
constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS store (name TEXT PRIMARY KEY, type INT, value TEXT)";
constexpr const char* kSelectSql = "SELECT value FROM store WHERE name=? AND type=?";
constexpr const char* kInsertSql = "INSERT OR REPLACE INTO store (name, type, value) VALUES (?, ?, ?)";

// How long a statement waits for a lock that another connection (usually
// another process) holds before it gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 1000;

// The message text in place of sqlite3_errmsg once a connection is closed.
constexpr const char* kClosedMessage = "database is closed";

#if !OX_KERNEL_PRIVATE
// Nine significant digits ("%.9g") bring every float back exactly; six, the
// general formatter's, lose the seventh and later digits. to_chars needs no
// locale, so the stored text never depends on the user's.
std::string FloatToText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::general, 9);
    return std::string(buffer, result.ptr);
}
#endif

// The registry of open stores: one per kernel instance, created on first use
// and never destroyed, so that stores released by static destructors at
// process exit still find it. The mutex is re-entrant: Open releases a store
// that failed to initialise while it holds the mutex, and the store's
// destructor takes it again.
struct StoreRegistry
{
    Mutex mutex;
    std::map<std::string, std::weak_ptr<SqliteStore>> stores;
    bool libraryInitialized = false;
    // Set by the exit handler: from then on no store opens.
    bool closedAtExit = false;
};

StoreRegistry& Registry()
{
    static StoreRegistry* const registry = new StoreRegistry;
    return *registry;
}

// Created at static start-up like the kernel's other start-up globals.
[[maybe_unused]] const StoreRegistry& g_registryAtStartUp = Registry();

// "default.<name>" for the empty domain, else "custom.<domain>.<name>".
std::string FullKey(std::string_view domain, std::string_view name)
{
    std::string key;
    if (domain.empty())
    {
        key.reserve(8 + name.size());
        key.append("default.").append(name);
    }
    else
    {
        key.reserve(8 + domain.size() + name.size());
        key.append("custom.").append(domain).append(".").append(name);
    }
    return key;
}

std::string_view View(const char* data, size_t length)
{
    return data == nullptr ? std::string_view() : std::string_view(data, length);
}
} // namespace

// --- The open database ---------------------------------------------------------------------

class SqliteStore::SqliteStoreImpl
{
public:
    SqliteStoreImpl() = default;
    SqliteStoreImpl(const SqliteStoreImpl&) = delete;
    SqliteStoreImpl& operator=(const SqliteStoreImpl&) = delete;
    ~SqliteStoreImpl();

    bool Initialize(const std::string& path);
    bool DoGetString(std::string_view domain, std::string_view name, int32_t type, std::string& out);
    void DoSetString(std::string_view domain, std::string_view name, int32_t type, std::string_view value);
    // Closes the connection; later operations answer from the cache only.
    void Close();

    Mutex& GetMutex() { return m_mutex; }

private:
    // What this run has read from or written to one row of the table.
    struct CacheEntry
    {
        int32_t type;
        std::string value;
        // False when the write of this value did not complete: writing the
        // same value again tries again.
        bool stored;
    };

    std::string m_path;
    sqlite3* m_db = nullptr;
    Mutex m_mutex;
    // By full key, so that it mirrors the table's rows: one entry per row
    // whatever its type, and two (domain, name) pairs that make the same key
    // ("A.b" / "c" and "A" / "b.c") share one entry as they share one row.
    std::map<std::string, CacheEntry, std::less<>> m_cache;
};

SqliteStore::SqliteStoreImpl::~SqliteStoreImpl()
{
    StoreRegistry& registry = Registry();
    ScopedLock registryLock(registry.mutex);
    Close();
    // Only a dead entry is ours: a new store of the same path may already have
    // replaced it while this one was on its way out.
    if (auto it = registry.stores.find(m_path); it != registry.stores.end() && it->second.expired())
        registry.stores.erase(it);
}

void SqliteStore::SqliteStoreImpl::Close()
{
    ScopedLock lock(m_mutex);
    if (m_db != nullptr)
    {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool SqliteStore::SqliteStoreImpl::Initialize(const std::string& path)
{
    m_path = path;

    StoreRegistry& registry = Registry();
    ScopedLock registryLock(registry.mutex); // already held by Open; guards the flag
    if (!registry.libraryInitialized && sqlite3_initialize() == SQLITE_OK)
    {
        registry.libraryInitialized = true;
#if !OX_KERNEL_PRIVATE // the private instance registers no shutdown
        std::atexit(&SqliteStore::CloseAllAtExit);
#endif
    }

    // Opened and deleted like every engine path: prefixes expanded, relative
    // to the executable's folder, converted at the OS boundary.
    const std::string osPath = Util::PathToNative(path);
    ScopedLock lock(m_mutex);
    for (int attempt = 0;; ++attempt)
    {
        sqlite3* db = nullptr;
        const int openResult = sqlite3_open(osPath.c_str(), &db);
        if (openResult != SQLITE_OK)
        {
            OX_LOG_INFO(OX_KERNEL_QUALIFIED("SqliteStore::SqliteStoreImpl::Initialize"), 0,
                        "SqliteStore: Failed to open database with error: %s",
                        db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(openResult));
            sqlite3_close(db);
            return false;
        }
        m_db = db;
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

        const int createResult = sqlite3_exec(m_db, kCreateTableSql, nullptr, nullptr, nullptr);
        if (createResult == SQLITE_OK)
            return true;
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SqliteStore::SqliteStoreImpl::Initialize"), 0,
                     "SqliteStore: Failed to create store table with error: %s", sqlite3_errmsg(m_db));
        Close();

        // Only a damaged file is discarded and rebuilt empty. A file that
        // another connection holds locked (SQLITE_BUSY, SQLITE_LOCKED), or one
        // that cannot be read or written, keeps the user's values: the store
        // does not open this time.
        const int primaryResult = createResult & 0xff;
        const bool damaged = primaryResult == SQLITE_CORRUPT || primaryResult == SQLITE_NOTADB;
        if (!damaged || attempt > 0)
            return false;
        Util::DeleteFile(path);
        // A journal left beside the damaged file belongs to it, not to the new one.
        Util::DeleteFile(path + "-journal");
        Util::DeleteFile(path + "-wal");
        Util::DeleteFile(path + "-shm");
    }
}

bool SqliteStore::SqliteStoreImpl::DoGetString(std::string_view domain, std::string_view name, int32_t type,
                                               std::string& out)
{
    ScopedLock lock(m_mutex);
    if (name.empty())
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SqliteStore::SqliteStoreImpl::DoGetString"), 0,
                     "SqliteStore: Name must be not null.");
        return false;
    }

    const std::string key = FullKey(domain, name);
    if (auto it = m_cache.find(key); it != m_cache.end() && it->second.type == type)
    {
        out = it->second.value;
        return true;
    }

    sqlite3_stmt* statement = nullptr;
    if (m_db == nullptr || key.size() > INT_MAX ||
        sqlite3_prepare_v2(m_db, kSelectSql, -1, &statement, nullptr) != SQLITE_OK)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SqliteStore::SqliteStoreImpl::DoGetString"), 0,
                     "SqliteStore: Failed to create store table with error: %s",
                     m_db != nullptr ? sqlite3_errmsg(m_db) : kClosedMessage);
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, type);

    bool found = false;
    if (sqlite3_step(statement) == SQLITE_ROW)
    {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        const int length = sqlite3_column_bytes(statement, 0);
        if (text != nullptr)
            out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
        else
            out.clear();
        found = true;
    }
    sqlite3_finalize(statement);

    if (found)
        m_cache.insert_or_assign(key, CacheEntry{type, out, true});
    return found;
}

void SqliteStore::SqliteStoreImpl::DoSetString(std::string_view domain, std::string_view name, int32_t type,
                                               std::string_view value)
{
    ScopedLock lock(m_mutex);
    if (name.empty())
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SqliteStore::SqliteStoreImpl::DoSetString"), 0,
                     "SqliteStore: Name must be not null.");
        return;
    }

    const std::string key = FullKey(domain, name);
    if (auto it = m_cache.find(key);
        it != m_cache.end() && it->second.type == type && it->second.stored && it->second.value == value)
        return;

    sqlite3_stmt* statement = nullptr;
    if (m_db == nullptr || key.size() > INT_MAX || value.size() > INT_MAX ||
        sqlite3_prepare_v2(m_db, kInsertSql, -1, &statement, nullptr) != SQLITE_OK)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SqliteStore::SqliteStoreImpl::DoSetString"), 0,
                     "SqliteStore: Failed to create store table with error: %s",
                     m_db != nullptr ? sqlite3_errmsg(m_db) : kClosedMessage);
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, type);
    // Never a null pointer: that would bind NULL, not the empty text.
    sqlite3_bind_text(statement, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                      SQLITE_STATIC);

    const bool stored = sqlite3_step(statement) == SQLITE_DONE;
    if (!stored)
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SqliteStore::SqliteStoreImpl::DoSetString"), 0,
                     "SqliteStore: Failed to insert/update value with error: %s", sqlite3_errmsg(m_db));
    sqlite3_finalize(statement);

    // For the rest of the run the store answers with the value last written.
    m_cache.insert_or_assign(key, CacheEntry{type, std::string(value), stored});
}

// --- The handle ---------------------------------------------------------------------------------

SqliteStore::SqliteStore(std::shared_ptr<SqliteStoreImpl> impl) : m_impl(std::move(impl)) {}

std::shared_ptr<SqliteStore> SqliteStore::GetDefaultStore()
{
    const std::string folder = Util::GetDataFolder();
    CreateDirFullPath(folder);
    const std::string path = folder.empty() ? std::string() : Util::CombinePath(folder, ".ostra_db");
    if (path.empty())
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("SqliteStore::GetDefaultStore"), 0,
                     "SqliteStore: Failed to compose path for database store.");
        return {};
    }
    return Open(path);
}

std::shared_ptr<SqliteStore> SqliteStore::Open(const char* path, size_t pathLength)
{
    const std::string key(View(path, pathLength));
    StoreRegistry& registry = Registry();
    ScopedLock registryLock(registry.mutex);
    if (registry.closedAtExit)
        return {};
    if (auto it = registry.stores.find(key); it != registry.stores.end())
        if (std::shared_ptr<SqliteStore> store = it->second.lock())
            return store;

    auto impl = std::make_shared<SqliteStoreImpl>();
    if (!impl->Initialize(key))
        return {}; // the implementation is released here, under the registry mutex
    std::shared_ptr<SqliteStore> store(new SqliteStore(std::move(impl)));
    registry.stores.insert_or_assign(key, store);
    return store;
}

void SqliteStore::CloseAllAtExit()
{
    StoreRegistry& registry = Registry();
    std::vector<std::shared_ptr<SqliteStore>> open;
    {
        ScopedLock registryLock(registry.mutex);
        registry.closedAtExit = true;
        for (auto& entry : registry.stores)
            if (std::shared_ptr<SqliteStore> store = entry.second.lock())
                open.push_back(std::move(store));
        // Registry mutex, then each store's mutex: the order of every other path.
        for (const std::shared_ptr<SqliteStore>& store : open)
            store->m_impl->Close();
    }
    open.clear(); // a store released here takes the registry mutex itself
    sqlite3_shutdown();
}

bool SqliteStore::GetBool(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                          bool defaultValue)
{
    ScopedLock lock(m_impl->GetMutex());
    std::string text;
    bool value = false;
    if (m_impl->DoGetString(View(domain, domainLength), View(name, nameLength), TYPE_BOOL, text) &&
        !text.empty() && Util::TryParseBool(text, value))
        return value;
    return defaultValue;
}

int32_t SqliteStore::GetInt(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                            int32_t defaultValue)
{
    ScopedLock lock(m_impl->GetMutex());
    std::string text;
    int32_t value = 0;
    if (m_impl->DoGetString(View(domain, domainLength), View(name, nameLength), TYPE_INT, text) &&
        !text.empty() && Util::TryParseInt(text, value))
        return value;
    return defaultValue;
}

#if !OX_KERNEL_PRIVATE
float SqliteStore::GetFloat(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                            float defaultValue)
{
    ScopedLock lock(m_impl->GetMutex());
    std::string text;
    float value = 0.0f;
    if (m_impl->DoGetString(View(domain, domainLength), View(name, nameLength), TYPE_FLOAT, text) &&
        !text.empty() && Util::TryParseFloat(text, value))
        return value;
    return defaultValue;
}
#endif

std::string SqliteStore::GetString(const char* domain, size_t domainLength, const char* name,
                                   size_t nameLength, const std::string& defaultValue)
{
    ScopedLock lock(m_impl->GetMutex());
    std::string text;
    if (m_impl->DoGetString(View(domain, domainLength), View(name, nameLength), TYPE_STRING, text))
        return text;
    return defaultValue;
}

void SqliteStore::SetBool(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                          bool value)
{
    ScopedLock lock(m_impl->GetMutex());
    m_impl->DoSetString(View(domain, domainLength), View(name, nameLength), TYPE_BOOL, Util::ToString(value));
}

void SqliteStore::SetInt(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                         int32_t value)
{
    ScopedLock lock(m_impl->GetMutex());
    m_impl->DoSetString(View(domain, domainLength), View(name, nameLength), TYPE_INT, Util::ToString(value));
}

#if !OX_KERNEL_PRIVATE
void SqliteStore::SetFloat(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                           float value)
{
    ScopedLock lock(m_impl->GetMutex());
    m_impl->DoSetString(View(domain, domainLength), View(name, nameLength), TYPE_FLOAT, FloatToText(value));
}
#endif

void SqliteStore::SetString(const char* domain, size_t domainLength, const char* name, size_t nameLength,
                            const char* value, size_t valueLength)
{
    ScopedLock lock(m_impl->GetMutex());
    m_impl->DoSetString(View(domain, domainLength), View(name, nameLength), TYPE_STRING,
                        View(value, valueLength));
}
} // namespace OX_KERNEL_NS
