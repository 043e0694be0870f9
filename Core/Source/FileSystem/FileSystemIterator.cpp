#include "FileSystem/FileSystemIterator.h"

#include "File/Generic/DirectoryListing.h"
#include "File/Generic/IStorage.h"
#include "Platform/Platform.h"

#include <algorithm>
#include <string_view>

namespace ox
{
namespace
{
// The item's own name from a storage path: "/a/b" is b, the folder "/a/b/" is b.
std::string_view LastName(std::string_view path)
{
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.remove_suffix(1);
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

void ListStorage(const char* rest, std::vector<SFileSystemEntry>& out)
{
    VirtualFileSystem::IStorage* storage = Util::GetHttpStorage();
    if (storage == nullptr)
        return;
    std::unique_ptr<VirtualFileSystem::IIterator> items = storage->CreateIterator(rest, false);
    if (!items)
        return;
    while (items->Next())
    {
        const VirtualFileSystem::StatInfo& item = items->Current();
        const std::string_view name = LastName(item.name);
        // A name that would not stay one component of an engine path is left
        // out, as the directory listing leaves it out.
        if (name.empty() || name == "." || name == ".." || name.find(':') != std::string_view::npos)
            continue;
        if (item.type == VirtualFileSystem::ITEM_TYPE_FOLDER)
            out.push_back({std::string(name), true, 0});
        else if (item.type == VirtualFileSystem::ITEM_TYPE_FILE)
            out.push_back(
                {std::string(name), false, uint32_t(std::clamp<int64_t>(item.size, 0, int64_t(UINT32_MAX)))});
    }
    std::sort(out.begin(), out.end(),
              [](const SFileSystemEntry& a, const SFileSystemEntry& b) { return a.m_Name < b.m_Name; });
}
} // namespace

CFileSystemIterator::CFileSystemIterator(const std::string& folder)
{
    if (const char* rest = Util::StripHttpPrefix(folder.c_str()))
    {
        ListStorage(rest, m_Entries);
        return;
    }
    DirectoryListing listing(folder, 0);
    while (const SDirectoryEntry* entry = listing.Next())
    {
        const bool isFolder = entry->type == DIRECTORY_ENTRY_FOLDER;
        m_Entries.push_back({entry->name, isFolder, isFolder ? 0 : entry->size});
    }
}

const SFileSystemEntry* CFileSystemIterator::Next()
{
    return m_Cursor < m_Entries.size() ? &m_Entries[m_Cursor++] : nullptr;
}
} // namespace ox
