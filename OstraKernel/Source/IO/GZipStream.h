#pragma once

// A read-only stream over one gzip member: the header (with its optional extra
// field, file name, comment and header CRC) is read and checked when the stream
// is made; the member's data is inflated as it is read, and its CRC-32 and
// size trailer are checked at the end. Only the first member of a source is
// decoded; bytes after it are left unread.
//
// Damaged or truncated data, or a trailer that does not match, ends the stream
// with HasFailed answering true and one error logged. The engine's instance
// only: the private instance has no gzip stream.

#include "KernelNamespace.h"

#if !OX_KERNEL_PRIVATE

#include "IO/BaseStream.h"

#include <memory>

namespace OX_KERNEL_NS
{
class GZipStream : public BaseStream
{
protected:
    GZipStream() = default;
};

namespace Util
{
// Empty (logged) when the source is empty, the header is not a gzip member
// header of the deflate method, or the source ends inside the header. With
// leaveOpen clear, closing or destroying the stream closes the source.
std::shared_ptr<GZipStream> CreateGZipStream(const std::shared_ptr<IStream>& source, bool leaveOpen);
} // namespace Util
} // namespace OX_KERNEL_NS

#endif
