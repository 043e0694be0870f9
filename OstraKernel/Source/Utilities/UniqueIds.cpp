#include "Utilities/UniqueIds.h"

#include "Database/SqliteStore.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Threading/Mutex.h"
#include "Utilities/BinaryEncoding.h"

#include <cstdint>
#include <memory>

namespace OX_KERNEL_NS::Util
{
namespace
{
constexpr const char* kDomain = "Kernel";

// Serialises the read-create-write of the kernel-made identifiers, so that two
// first calls racing on two threads agree on one identifier. Never destroyed:
// callers at process exit still find it. Taken before the store registry's
// mutex and the store's own; nothing takes it while holding either.
Mutex& IdentifierMutex()
{
    static Mutex* const mutex = new Mutex;
    return *mutex;
}

std::string NewIdentifier()
{
    uint8_t guid[16];
    CreateGuid(guid);
    return ToHex(guid, sizeof(guid));
}

std::string GetOrMakeIdentifier(std::string (IHost::*hostQuery)(), std::string_view name)
{
    std::string result;
    if (IHost* host = GetHost())
        result = (host->*hostQuery)();
    if (!result.empty())
        return result;

    ScopedLock lock(IdentifierMutex());
    const std::shared_ptr<SqliteStore> store = SqliteStore::GetDefaultStore();
    if (!store)
        return result;
    result = store->GetString(kDomain, name, "");
    if (result.empty())
    {
        result = NewIdentifier();
        store->SetString(kDomain, name, result);
    }
    return result;
}
} // namespace

std::string GetUniqueApplicationId()
{
    return GetOrMakeIdentifier(&IHost::GetUniqueApplicationId, "GetUniqueApplicationId");
}

std::string GetUniqueDeviceId()
{
    return GetOrMakeIdentifier(&IHost::GetUniqueDeviceId, "GetUniqueDeviceId");
}

std::string GetUniqueVendorId()
{
    if (IHost* host = GetHost())
        return host->GetUniqueVendorId();
    return {};
}
} // namespace OX_KERNEL_NS::Util
