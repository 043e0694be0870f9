#pragma once

// An HTTP server's files as a storage of the virtual file system. Connect
// downloads a recursive listing of one or more roots (see
// HttpStorageListing.h) and builds the whole tree in memory; a file's bytes are
// downloaded the first time it is opened for reading and then stay in memory
// for the rest of the run. Creating folders, writing files and removing items
// change only the tree in memory: the server only ever gets listing and
// download requests.
//
// Only answers of the 2xx class count: an error page is never taken for a
// listing or a file, so a file that failed to download is tried again by the
// next open.
//
// Any thread may use the storage. Connect, CreateDirectory, Remove, Stat,
// CreateIterator (and each step of an iterator) and Open run one at a time, so
// a running download holds up the others; closing a file never waits for one.
// Open files and iterators keep the tree alive, so they may outlive the
// storage. Failures are logged under the prefix "HttpStorage: " and answered
// with false or null.

#include "File/Generic/IStorage.h"

#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class HttpStorage final : public VirtualFileSystem::IStorage
{
public:
    HttpStorage();
    ~HttpStorage() override;

    // Lists the roots (separated by ';'; each a folder path below url, empty
    // for url itself) and builds the tree. url should name the server's root
    // or a folder on it. Succeeds at most once; a failed connection leaves the
    // storage unconnected and empty.
    bool Connect(const std::string& url, const std::string& roots);

    // Mode 1 (write) starts an empty file; mode 2 (read and write) starts from
    // the file's bytes at position 0 and mode 3 (append) at their end, both
    // downloading the file first when needed. Modes 1 and 2 create a missing
    // file; a file is written back to the tree when it is closed. A file open
    // for writing cannot be opened again, one open for reading only for reading.
    std::unique_ptr<VirtualFileSystem::IFile> Open(const std::string& path, uint32_t mode) override;
    // The parent folder must exist; true when the folder exists afterwards.
    bool CreateDirectory(const std::string& path) override;
    // Refused for an open file and for a folder that still holds an item.
    bool Remove(const std::string& path) override;
    using IStorage::Stat;
    // A file's size is that of its bytes in memory, else the listed one. The
    // empty path (the root) names no item.
    bool Stat(const std::string& path, VirtualFileSystem::StatInfo& info) override;
    std::unique_ptr<VirtualFileSystem::IIterator> CreateIterator(const std::string& path,
                                                                 bool recursive) override;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};
} // namespace OX_KERNEL_NS
