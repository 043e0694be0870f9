#include "File/Generic/DirectoryListing.h"

#include "Platform/Platform.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace OX_KERNEL_NS
{
namespace
{
// A name that, joined to the listed folder, names an entry of that folder and
// nothing else: '\' is a separator in engine paths, and a ':' could be taken
// for a drive or a location prefix.
bool IsListableName(const std::string& name)
{
    return !name.empty() && name[0] != '.' && name.find_first_of("\\:") == std::string::npos;
}

// Lists one folder (an OS path) into out; false when it cannot be read.
bool ListFolder(const std::string& osFolder, const std::string& namePrefix, bool recursive,
                std::vector<SDirectoryEntry>& out)
{
    DIR* folder = opendir(osFolder.c_str());
    if (folder == nullptr)
        return false;

    std::vector<SDirectoryEntry> entries;
    while (const dirent* found = readdir(folder))
    {
        std::string name = found->d_name;
        if (!IsListableName(name))
            continue;
        // lstat: a link is never followed, so nothing listed lies outside the folder.
        struct stat info
        {
        };
        if (lstat((osFolder + '/' + name).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            entries.push_back({std::move(name), DIRECTORY_ENTRY_FOLDER, 0});
        else if (S_ISREG(info.st_mode))
            entries.push_back({std::move(name), DIRECTORY_ENTRY_FILE,
                               static_cast<uint32_t>(static_cast<uint64_t>(info.st_size))});
    }
    closedir(folder);

    std::sort(entries.begin(), entries.end(),
              [](const SDirectoryEntry& a, const SDirectoryEntry& b) { return a.name < b.name; });
    for (SDirectoryEntry& entry : entries)
    {
        const bool descend = recursive && entry.type == DIRECTORY_ENTRY_FOLDER;
        const std::string osChild = osFolder + '/' + entry.name;
        entry.name = namePrefix + entry.name;
        const std::string childPrefix = entry.name + '/';
        out.push_back(std::move(entry));
        if (descend)
            ListFolder(osChild, childPrefix, true, out);
    }
    return true;
}
} // namespace

DirectoryListing::DirectoryListing(const std::string& folder, int32_t flags) : m_folder(folder)
{
    // opendir refuses anything that is no folder: no separate test needed.
    std::string osFolder = Util::PathToNative(folder);
    while (osFolder.size() > 1 && osFolder.back() == '/')
        osFolder.pop_back();

    auto entries = std::make_shared<std::vector<SDirectoryEntry>>();
    entries->reserve(64);
    if (ListFolder(osFolder, {}, (flags & DIRECTORY_LISTING_RECURSIVE) != 0, *entries))
        m_entries = std::move(entries);
}

const SDirectoryEntry* DirectoryListing::Next()
{
    if (m_entries == nullptr || m_cursor >= static_cast<int32_t>(m_entries->size()))
        return nullptr;
    ++m_cursor;
    return m_cursor < static_cast<int32_t>(m_entries->size()) ? &(*m_entries)[m_cursor] : nullptr;
}
} // namespace OX_KERNEL_NS
