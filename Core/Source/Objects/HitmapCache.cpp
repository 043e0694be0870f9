#include "Objects/HitmapCache.h"

#include "FileSystem/IFileSystem.h"
#include "IO/IStreamReader.h"
#include "Objects/HitmapImage.h"

namespace ox
{
std::shared_ptr<CHitmapImage> CHitmapCache::Acquire(IFileSystem& fileSystem, const std::string& name)
{
    const auto found = m_Maps.find(name);
    if (found != m_Maps.end())
        return found->second;
    const std::shared_ptr<IStreamReader> reader = fileSystem.ReadStream(name);
    if (!reader)
        return nullptr;
    auto map = std::make_shared<CHitmapImage>();
    if (!map->LoadHitmap(*reader))
        return nullptr;
    m_Maps.emplace(name, map);
    return map;
}
} // namespace ox
