#pragma once

// A file on disk through C stdio, which does the buffering. Read-and-write
// mode ("wb+") creates or empties the file; write mode is an atomic
// whole-file write (AtomicWrite.h). Bytes that stdio holds back can still
// fail to reach the file: Flush and Close report that.

#include "File/Generic/AtomicWrite.h"
#include "File/Generic/FileInterface.h"
#include "File/Generic/WriteFailure.h"

#include <cstdio>
#include <string>

namespace OX_KERNEL_NS
{
class FileBufferedStdC final : public FileInterface
{
public:
    FileBufferedStdC() = default;
    ~FileBufferedStdC() override;

    // Opens the engine path in the open mode. A missing file opened for
    // reading fails without a message; an unknown mode is logged.
    bool Initialize(const std::string& path, uint32_t mode);

    bool Close() override;
    void Discard() override;
    bool SetSize(uint32_t size) override;
    uint32_t GetSize() override;
    bool IsEof() override;
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override;
    int32_t ReadByte() override;
    int32_t WriteByte(uint8_t byte) override;
    uint32_t Read(void* destination, uint32_t count) override;
    uint32_t Write(const void* source, uint32_t count) override;
    bool Flush() override;
    bool Stat(SStreamStat& stat) override;

private:
    enum class LastAccess
    {
        None,
        Read,
        Write,
    };

    // C streams need a positioning call between a write and a following read
    // (and the reverse); this makes one when the direction changes.
    void PrepareFor(LastAccess access);
    // How many of count bytes may be written without carrying the file past kMaxFileSize.
    uint32_t WritableCount(uint32_t count);

    FILE* m_handle = nullptr;
    std::string m_path;
    uint32_t m_mode = FILE_OPEN_READ;
    // Where the next appended byte goes; counted rather than asked, so that
    // appending never costs a seek.
    uint64_t m_appendEnd = 0;
    LastAccess m_lastAccess = LastAccess::None;
    AtomicWrite m_atomic; // active for a whole-file write
    WriteFailure m_failure;
};
} // namespace OX_KERNEL_NS
