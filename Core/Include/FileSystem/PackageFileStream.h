#pragma once

// The read stream over one file inside a data package: the entry as a stream
// of its own, with its own position, sharing the package's open file with
// every other stream of that package (the package's lock serialises each
// positioned read). Callers wrap it in the kernel's typed readers like any
// other stream.
//
// A stream is attached (it holds its package) until it is closed or detached.
// Detaching copies the file's bytes into memory and lets the package go; the
// stream then reads on from the same position under the name
// "<name> (detached)". A closed stream reads nothing.
//
// One thread reads a stream at a time, but another thread may detach or close
// it meanwhile (a refresh of the file map on the main thread while a loader
// thread reads): each operation takes the stream's own lock.

#include "IO/BaseStream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ox
{
class CPackageLoader;
struct SFileDesc;

class CPackageFileStream final : public BaseStream
{
public:
    // A stream over size bytes at the absolute offset of the package's file,
    // named after the name part of path. Empty, logged, when there is no
    // package or the range does not lie inside the package's data.
    static std::shared_ptr<CPackageFileStream> Open(const std::shared_ptr<CPackageLoader>& package,
                                                    std::string_view path, uint32_t offset, uint32_t size);
    // Open over the package file a file map description names; empty for a
    // loose file.
    static std::shared_ptr<CPackageFileStream> Open(const SFileDesc& desc);

    ~CPackageFileStream() override;

    // Replaces the package by a memory copy of the file (unscrambled, as Read
    // delivers it) and keeps the position. False, still attached, when the
    // copy cannot be read; false when the stream is not attached.
    bool Detach();
    bool IsAttached();
    bool IsDetached();

    uint8_t* GetData() override { return nullptr; }
    // Attached: lets the package go and resets the position; detached: lets
    // the memory copy go. Either way later reads give 0.
    void Close() override;
    // Up to count bytes from the position; the position advances by what was
    // read.
    uint32_t Read(void* destination, uint32_t count) override;
    uint32_t Write(const void*, uint32_t) override { return 0; }
    int32_t WriteByte(uint8_t) override { return 0; }
    // A target before the start, beyond the size or with an unknown origin
    // is refused and leaves the position.
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override;
    // True until the stream is closed.
    bool CanRead() override;
    bool CanWrite() override { return false; }
    bool IsSeekable() override { return true; }
    bool SetSize(uint32_t) override { return false; }
    uint32_t GetSize() override;
    bool IsDirect() override { return false; }
    // The file's name; "<name> (detached)" once detached; empty once closed.
    const std::string& GetName() override;
    // Attached: the package file's path with the entry's absolute offset and
    // size (nothing is left for the caller to add). Detached: the memory
    // copy's. False once closed.
    bool Stat(SStreamStat& stat) override;

private:
    CPackageFileStream(const std::shared_ptr<CPackageLoader>& package, std::string_view path, uint32_t offset,
                       uint32_t size);
    void ReleasePackage();

    std::mutex m_Lock;
    std::shared_ptr<CPackageLoader> m_Package;
    std::shared_ptr<IStream> m_Detached;
    const std::string m_Name;
    const std::string m_DetachedName;
    const std::string m_NoName;
    const uint32_t m_Offset;
    const uint32_t m_Size;
    uint32_t m_Position = 0;
};
} // namespace ox
