#include "Settings/UserSettings.h"

#include "Database/SqliteStore.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

namespace oxx
{
namespace
{
oxprv::Mutex& InstanceLock()
{
    static oxprv::Mutex lock;
    return lock;
}

std::shared_ptr<UserSettings>& Instance()
{
    static std::shared_ptr<UserSettings> instance;
    return instance;
}
} // namespace

std::shared_ptr<UserSettings> UserSettings::GetInstance()
{
    oxprv::ScopedLock lock(InstanceLock());
    return Instance();
}

void UserSettings::SetInstance(std::shared_ptr<UserSettings> settings)
{
    oxprv::ScopedLock lock(InstanceLock());
    Instance() = std::move(settings);
}

UserSettings::UserSettings(const std::shared_ptr<oxprv::SqliteStore>& store) : m_store(store) {}

UserSettings::UserSettings(std::weak_ptr<oxprv::SqliteStore> store, std::string category)
    : m_store(std::move(store)), m_category(std::move(category))
{
}

std::shared_ptr<UserSettings> UserSettings::GetCategory(const char* name) const
{
    if (!name || !*name)
    {
        OX_LOG_ERROR("oxx::UserSettings::GetCategory", 0, "Cannot create category without name.");
        return nullptr;
    }
    if (m_store.expired())
        return nullptr;
    return std::shared_ptr<UserSettings>(new UserSettings(m_store, name));
}

bool UserSettings::GetBool(std::string_view key, bool defaultValue) const
{
    const std::shared_ptr<oxprv::SqliteStore> store = m_store.lock();
    return store ? store->GetBool(m_category, key, defaultValue) : defaultValue;
}

void UserSettings::SetBool(std::string_view key, bool value)
{
    if (const std::shared_ptr<oxprv::SqliteStore> store = m_store.lock())
        store->SetBool(m_category, key, value);
    else
        OX_LOG_WARNING("oxx::UserSettings::SetBool", 0,
                       "Settings store is gone: \"%.*s\" of \"%s\" not saved.", static_cast<int>(key.size()),
                       key.data(), m_category.c_str());
}
} // namespace oxx
