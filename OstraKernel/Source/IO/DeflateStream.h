#pragma once

// A read-only stream that inflates a deflate-compressed source as it is read.
// The engine's instance expects zlib-wrapped data (header and Adler-32
// trailer); the private instance expects raw deflate data, as ZIP entries and
// its other users carry.
//
// Damaged or truncated data ends the stream: what was inflated up to then is
// handed out, HasFailed answers true and one error is logged. The stream does
// not seek, write or know its size; Tell and GetSize answer 0.

#include "IO/BaseStream.h"

#include <memory>

namespace OX_KERNEL_NS
{
class DeflateStream : public BaseStream
{
protected:
    DeflateStream() = default;
};

namespace Util
{
// Empty when the source is empty or the inflater cannot start. With leaveOpen
// clear, closing or destroying the stream closes the source.
std::shared_ptr<DeflateStream> CreateDeflateStream(const std::shared_ptr<IStream>& source, bool leaveOpen);
} // namespace Util
} // namespace OX_KERNEL_NS
