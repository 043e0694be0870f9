#pragma once

// A storage of the virtual file system: a tree of folders and files reached by
// paths relative to the storage's root. The platform's file operations hand
// "http:" paths to the registered HTTP storage through this interface.

#include "KernelNamespace.h"

#include <string>

namespace OX_KERNEL_NS::VirtualFileSystem
{
class IStorage
{
public:
    virtual ~IStorage() = default;

    // True when the folder was created.
    virtual bool CreateDirectory(const std::string& path) = 0;
    // True when the entry exists; type is then 1 for a file and 2 for a folder.
    virtual bool Stat(const std::string& path, int& type) = 0;
    // True when the entry was removed.
    virtual bool Remove(const std::string& path) = 0;
};
} // namespace OX_KERNEL_NS::VirtualFileSystem
