#pragma once

// The one abstract byte stream under every file, memory buffer, data package,
// compressed block and download. Streams are held by shared pointers and used
// by one thread at a time. Positions, sizes and counts are unsigned 32-bit.

#include "KernelNamespace.h"
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <string>

namespace OX_KERNEL_NS
{
// Seek origins; any other value is refused.
enum EStreamSeekOrigin : int
{
    STREAM_SEEK_BEGIN = 0,
    STREAM_SEEK_CURRENT = 1,
    STREAM_SEEK_END = 2,
};

// Where a stream's bytes lie inside a file.
struct SStreamStat
{
    std::string name;    // the path under which the underlying file was opened
    uint32_t offset = 0; // where the stream's first byte lies inside that file
    uint32_t size = 0;   // the stream's byte count
};

class IStream : public NonCopyable
{
public:
    virtual ~IStream() = default;

    // The stream's bytes when they lie in memory, else null.
    virtual uint8_t* GetData() = 0;
    virtual void Close() = 0;
    // Up to count bytes from the position on; 0 at the end or on failure.
    virtual uint32_t Read(void* destination, uint32_t count) = 0;
    // Fewer bytes (or 0) when the stream cannot take them.
    virtual uint32_t Write(const void* source, uint32_t count) = 0;
    // The byte (0..255), or -1.
    virtual int32_t ReadByte() = 0;
    virtual int32_t WriteByte(uint8_t byte) = 0;
    // origin is an EStreamSeekOrigin; a target beyond the size is refused.
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual uint32_t Tell() = 0;
    virtual bool CanRead() = 0;
    virtual bool CanWrite() = 0;
    virtual bool IsSeekable() = 0;
    virtual bool SetSize(uint32_t size) = 0;
    virtual uint32_t GetSize() = 0;
    virtual bool IsDirect() = 0;
    virtual bool IsEof() = 0;
    // Used in every message about the stream.
    virtual const std::string& GetName() = 0;
    virtual bool CopyTo(IStream& destination) = 0;
    virtual bool CopyFragmentTo(IStream& destination, uint32_t count) = 0;
    virtual bool Stat(SStreamStat& stat) = 0;
    // True once the stream met damaged or truncated data (a decoder's error);
    // what it delivered up to then is all it has.
    virtual bool HasFailed() = 0;
};
} // namespace OX_KERNEL_NS
