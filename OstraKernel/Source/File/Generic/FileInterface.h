#pragma once

// The common interface of the file back ends behind ox::File: the C stdio and
// POSIX descriptor back ends for folders on disk and the table of resources
// linked into the binary. A back end closes its file when destroyed while
// still open. Sizes and positions are unsigned 32-bit: files of 4 GiB or more
// are refused when opened, and no write or seek may carry a file past that.
//
// A write that fails is never reported as success: Write answers a short
// count, and Flush and Close answer false when buffered bytes could not be
// written or the file could not be closed. A whole-file write (the write
// mode) on disk is atomic (see AtomicWrite.h): the target takes the new
// content only when Close succeeds.

#include "IO/IStream.h"
#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>

namespace OX_KERNEL_NS
{
// Open modes.
enum EFileOpenMode : uint32_t
{
    FILE_OPEN_READ = 0,
    FILE_OPEN_WRITE = 1,
    FILE_OPEN_READ_WRITE = 2,
    FILE_OPEN_APPEND = 3,
};

// Back-end kinds; they matter only for locations served from disk.
enum EFileKind : uint32_t
{
    FILE_KIND_AUTO = 0,       // read and write -> unbuffered, every other mode -> buffered
    FILE_KIND_BUFFERED = 1,   // FileBufferedStdC
    FILE_KIND_UNBUFFERED = 2, // FileUnbufferedStdC
};

// The largest file the 32-bit sizes and positions can address.
inline constexpr uint64_t kMaxFileSize = UINT32_MAX;

class FileInterface : public NonCopyable
{
public:
    virtual ~FileInterface() = default;

    // False when the file failed: a write, the final flush or the closing
    // failed, or a whole-file write could not replace its target. Closing a
    // closed file answers true.
    virtual bool Close() = 0;
    // Closes a file opened for writing and throws away what was written,
    // where the back end can: a whole-file write leaves its target as it
    // was. Other back ends simply close.
    virtual void Discard() { Close(); }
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
    // False when buffered bytes could not be written.
    virtual bool Flush() = 0;
    // name = the opened path, offset 0, size = GetSize; false unless a back end answers.
    virtual bool Stat(SStreamStat& stat)
    {
        (void)stat;
        return false;
    }
};
} // namespace OX_KERNEL_NS
