#pragma once

// Hit maps loaded from files, kept by file name so each file is read once.
// Files that cannot be opened or hold no usable hit map are not kept: a later
// request reads them again.

#include <map>
#include <memory>
#include <string>

namespace ox
{
class CHitmapImage;
class IFileSystem;

class CHitmapCache
{
public:
    // The hit map of the file; empty when it cannot be opened or read.
    std::shared_ptr<CHitmapImage> Acquire(IFileSystem& fileSystem, const std::string& name);
    void Clear() { m_Maps.clear(); }

private:
    std::map<std::string, std::shared_ptr<CHitmapImage>> m_Maps;
};
} // namespace ox
