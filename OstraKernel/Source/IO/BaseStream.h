#pragma once

// The common base of every concrete stream: the default byte operations, the
// end test and the copy operations, all built on the stream's own Read, Write,
// Tell and GetSize. Concrete streams answer the rest themselves.

#include "IO/IStream.h"

namespace OX_KERNEL_NS
{
class BaseStream : public IStream
{
public:
    // The byte read (0..255) when CanRead answers true and one byte comes; else -1.
    int32_t ReadByte() override;
    // When CanWrite answers true, what Write of that one byte returns (1 or 0); else 0.
    int32_t WriteByte(uint8_t byte) override;
    // Tell() >= GetSize().
    bool IsEof() override;
    // Copies from the position to the end; false (logged) when the destination
    // takes fewer bytes than were read.
    bool CopyTo(IStream& destination) override;
    // Copies exactly count bytes; false (logged) when the source runs short or
    // the destination takes fewer.
    bool CopyFragmentTo(IStream& destination, uint32_t count) override;
    // Plain streams never meet damaged data; decoders override this.
    bool HasFailed() override { return false; }

protected:
    BaseStream() = default;
};

namespace Internal
{
// Moves the stream's position by delta, in steps when delta does not fit the
// 32-bit offset of Seek. False, with the position unchanged, when the target
// lies before the start or beyond the size or a step is refused.
bool SeekRelative(IStream& stream, int64_t delta);

// Seeks from the start; a target beyond 2 GiB, which the signed 32-bit offset
// cannot hold, takes two steps.
bool SeekAbsolute(IStream& stream, uint32_t target);

// Reads until count bytes came or the stream gives nothing more: a decoding
// stream may hand out fewer bytes than asked before its end. Returns the bytes read.
uint32_t ReadFully(IStream& stream, uint8_t* destination, uint32_t count);
} // namespace Internal
} // namespace OX_KERNEL_NS
