#pragma once

// A storage of the virtual file system: a tree of folders and files reached by
// paths relative to the storage's root. The platform's file operations hand
// "http:" paths to the registered HTTP storage through this interface, and the
// file layer opens "http:" and "local:" files with Open.
//
// Paths take '\' and '/' alike as separators; empty parts are skipped and ".."
// removes the part before it. A path that would climb above the root names
// nothing.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace OX_KERNEL_NS::VirtualFileSystem
{
// Item types of StatInfo.
enum EItemType : int32_t
{
    ITEM_TYPE_NONE = 0,
    ITEM_TYPE_FILE = 1,
    ITEM_TYPE_FOLDER = 2,
};

struct StatInfo
{
    // The item's full path: "/" and the names from the root down, joined with
    // "/"; a folder's ends with "/" ("/a/b" is file b in folder a, "/a/" folder a).
    std::string name;
    int32_t type = ITEM_TYPE_NONE;
    int64_t size = 0; // bytes; 0 for a folder
};

// An open file of a storage. Used by one thread at a time; destroying it closes it.
class IFile : public NonCopyable
{
public:
    virtual ~IFile() = default;

    // Hands the file back to its storage; later calls see a closed file. A
    // file written to takes its new content when it is closed.
    virtual void Close() = 0;
    virtual bool SetSize(uint32_t size) = 0;
    virtual uint32_t GetSize() = 0;
    virtual bool IsEof() = 0;
    // origin is an EStreamSeekOrigin.
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual uint32_t Tell() = 0;
    // The byte (0..255), or -1.
    virtual int32_t ReadByte() = 0;
    // The byte written, or -1.
    virtual int32_t WriteByte(uint8_t byte) = 0;
    virtual uint32_t Read(void* destination, uint32_t count) = 0;
    virtual uint32_t Write(const void* source, uint32_t count) = 0;
};

// Walks items of a storage. Used by one thread at a time.
class IIterator : public NonCopyable
{
public:
    virtual ~IIterator() = default;

    // Moves to the next item that still exists; false at the end.
    virtual bool Next() = 0;
    // The item Next moved to (empty before the first Next and after Reset).
    virtual const StatInfo& Current() const = 0;
    // Starts over.
    virtual void Reset() = 0;
};

class IStorage : public NonCopyable
{
public:
    virtual ~IStorage() = default;

    // True when the folder was created or already exists.
    virtual bool CreateDirectory(const std::string& path) = 0;
    // True when the entry exists; type is then 1 for a file and 2 for a folder.
    virtual bool Stat(const std::string& path, int& type)
    {
        StatInfo info;
        if (!Stat(path, info))
            return false;
        type = info.type;
        return true;
    }
    // True when the entry was removed.
    virtual bool Remove(const std::string& path) = 0;

    // The operations below answer "nothing there" unless a storage serves them.

    // True when the entry exists; info then describes it.
    virtual bool Stat(const std::string& path, StatInfo& info)
    {
        (void)path;
        (void)info;
        return false;
    }
    // mode is an EFileOpenMode (0 read, 1 write, 2 read and write, 3 append).
    // Null when the file cannot be opened in that mode.
    virtual std::unique_ptr<IFile> Open(const std::string& path, uint32_t mode)
    {
        (void)path;
        (void)mode;
        return nullptr;
    }
    // Null when the path names no item. Recursive: the item itself, then every
    // item below it, each folder before its contents; otherwise the item's
    // children. Either in the order the items were created.
    virtual std::unique_ptr<IIterator> CreateIterator(const std::string& path, bool recursive)
    {
        (void)path;
        (void)recursive;
        return nullptr;
    }
};
} // namespace OX_KERNEL_NS::VirtualFileSystem
