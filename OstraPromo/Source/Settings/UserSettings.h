#pragma once

// The promotion library's user settings: named values kept in a settings
// store (the private kernel's key-value store) and grouped by category. The
// library holds one instance, set when it starts; each service asks it for a
// category of its own, so services never share a setting.
//
// A settings object does not keep its store open: once the library lets the
// store go, reads answer the caller's default and writes are dropped (logged).

#include <memory>
#include <string>
#include <string_view>

namespace oxprv
{
class SqliteStore;
}

namespace oxx
{
class UserSettings
{
public:
    // The library's instance; empty before the library starts and after it stops.
    static std::shared_ptr<UserSettings> GetInstance();
    static void SetInstance(std::shared_ptr<UserSettings> settings);

    // Settings outside any category of the given store.
    explicit UserSettings(const std::shared_ptr<oxprv::SqliteStore>& store);

    // A new settings object over the same store under the named category, or
    // empty when the name is empty (logged) or the store no longer exists.
    std::shared_ptr<UserSettings> GetCategory(const char* name) const;

    const std::string& GetCategoryName() const { return m_category; }

    bool GetBool(std::string_view key, bool defaultValue) const;
    void SetBool(std::string_view key, bool value);

private:
    UserSettings(std::weak_ptr<oxprv::SqliteStore> store, std::string category);

    std::weak_ptr<oxprv::SqliteStore> m_store;
    std::string m_category; // the store's domain; empty outside any category
};
} // namespace oxx
