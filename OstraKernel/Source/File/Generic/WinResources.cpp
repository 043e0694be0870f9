#include "File/Generic/WinResources.h"

#include <map>
#include <mutex>

namespace OX_KERNEL_NS::Util
{
namespace
{
struct Resource
{
    const uint8_t* data;
    uint32_t size;
};

// Registration may run from static initialisers, and files open on loader
// threads: the table is created on first use and locked.
struct ResourceTable
{
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Resource, std::less<>> resources;
};

ResourceTable& Table()
{
    static ResourceTable table;
    return table;
}
} // namespace

bool RegisterWinResource(const std::string& name, const std::string& type, const void* data, uint32_t size)
{
    if (name.empty() || type.empty() || data == nullptr || name.find(':') != std::string::npos ||
        type.find(':') != std::string::npos)
        return false;
    ResourceTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.resources.try_emplace({name, type}, Resource{static_cast<const uint8_t*>(data), size})
        .second;
}

bool FindWinResource(std::string_view name, std::string_view type, const uint8_t*& data, uint32_t& size)
{
    ResourceTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.resources.find(std::pair<std::string, std::string>(name, type));
    if (found == table.resources.end())
        return false;
    data = found->second.data;
    size = found->second.size;
    return true;
}
} // namespace OX_KERNEL_NS::Util
