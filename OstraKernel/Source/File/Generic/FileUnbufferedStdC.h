#pragma once

// A file on disk through a POSIX descriptor, without buffering. Read-and-write
// mode keeps the file's content; appending needs an existing file; write mode
// is an atomic whole-file write (AtomicWrite.h).

#include "File/Generic/AtomicWrite.h"
#include "File/Generic/FileInterface.h"
#include "File/Generic/WriteFailure.h"

#include <string>

namespace OX_KERNEL_NS
{
class FileUnbufferedStdC final : public FileInterface
{
public:
    FileUnbufferedStdC() = default;
    ~FileUnbufferedStdC() override;

    // Opens the engine path in the open mode; an unknown mode is logged.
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
    // How many of count bytes may be written without carrying the file past kMaxFileSize.
    uint32_t WritableCount(uint32_t count);

    int m_descriptor = -1;
    std::string m_path;
    uint32_t m_mode = FILE_OPEN_READ;
    AtomicWrite m_atomic; // active for a whole-file write
    WriteFailure m_failure;
};
} // namespace OX_KERNEL_NS
