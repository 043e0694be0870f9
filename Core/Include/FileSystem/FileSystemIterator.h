#pragma once

// Lists one folder of the data, without descending, for the file system's
// scans. Entries come sorted by name (byte-wise), so which duplicate wins and
// the order of the languages never depend on the file system underneath. A
// folder path that begins with "http:" is listed through the kernel's HTTP
// storage, any other through the kernel's directory listing (which leaves out
// hidden entries and links).

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
struct SFileSystemEntry
{
    std::string m_Name; // relative to the listed folder, no separators
    bool m_IsFolder = false;
    uint32_t m_Size = 0; // 0 for folders
};

class CFileSystemIterator
{
public:
    // Reads the listing at once; a folder that cannot be listed yields nothing.
    explicit CFileSystemIterator(const std::string& folder);

    // The next entry, or null after the last. Valid as long as the iterator.
    const SFileSystemEntry* Next();

private:
    std::vector<SFileSystemEntry> m_Entries;
    size_t m_Cursor = 0;
};
} // namespace ox
