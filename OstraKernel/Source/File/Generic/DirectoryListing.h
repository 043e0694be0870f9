#pragma once

// The contents of a folder, read once when the listing is made. Entries are
// sorted by name (byte-wise) within each folder, so the order never depends on
// the file system; a recursive listing puts a folder's contents right after
// the folder's own entry. Hidden entries (a leading '.'), symbolic links and
// anything that is neither a regular file nor a folder are left out, as are
// names that an engine path could not hold as one component ('\' or ':'), so
// every name stays inside the listed folder. Not synchronised.

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
enum EDirectoryEntryType : int32_t
{
    DIRECTORY_ENTRY_FILE = 1,
    DIRECTORY_ENTRY_FOLDER = 2,
};

enum EDirectoryListingFlags : int32_t
{
    DIRECTORY_LISTING_RECURSIVE = 0x1,
};

struct SDirectoryEntry
{
    // Relative to the listed folder; sub-folders joined with '/'.
    std::string name;
    int32_t type = DIRECTORY_ENTRY_FILE; // an EDirectoryEntryType
    // The low 32 bits of a file's size; 0 for folders.
    uint32_t size = 0;
};

class DirectoryListing
{
public:
    // folder is an engine path ("program_data:", "user_data:" and paths
    // relative to the executable's folder resolve as everywhere); flags are
    // EDirectoryListingFlags.
    DirectoryListing(const std::string& folder, int32_t flags);

    // The next entry, or null once the last has been passed and when the
    // folder could not be listed. Valid as long as the listing.
    const SDirectoryEntry* Next();

private:
    std::string m_folder;
    // Empty when the folder could not be listed.
    std::shared_ptr<std::vector<SDirectoryEntry>> m_entries;
    int32_t m_cursor = -1;
};
} // namespace OX_KERNEL_NS
