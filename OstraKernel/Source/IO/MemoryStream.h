#pragma once

// A stream over bytes in memory: either a growable buffer the stream owns, or
// a caller's buffer exposed in place (no copy; the caller keeps it alive and
// still owns it, and writes never go past its end).
//
// A memory stream always seeks, answers IsDirect true, CanRead while bytes
// remain and CanWrite with its writable flag; a stream made read-only refuses
// writes. GetData gives the bytes (null when an owned buffer is empty). Only a
// growable stream changes its size.

#include "IO/BaseStream.h"

#include <memory>

namespace OX_KERNEL_NS
{
class MemoryStream : public BaseStream
{
protected:
    MemoryStream() = default;
};

namespace Util
{
// An empty, growable, writable stream. name may be null.
std::shared_ptr<MemoryStream> CreateMemoryStream(const char* name = nullptr);
#if !OX_KERNEL_PRIVATE
// A growable stream holding size zero bytes, at position 0.
std::shared_ptr<MemoryStream> CreateMemoryStream(uint32_t size, bool writable, const char* name);
#endif
// data null: size zero bytes, growable. copy set: a growable stream holding a
// copy of the size bytes. copy clear: a stream over the caller's buffer that
// never grows, frees or reallocates it.
std::shared_ptr<MemoryStream> CreateMemoryStream(const void* data, uint32_t size, bool writable, bool copy,
                                                 const char* name);
} // namespace Util
} // namespace OX_KERNEL_NS
