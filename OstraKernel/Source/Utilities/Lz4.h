#pragma once

// LZ4 compression: single blocks (textures, the display device) and whole
// streams framed in blocks of 256 KiB, the on-disk form of compressed
// hierarchies and game saves.
//
// Stream framing, every integer unsigned 32-bit little-endian:
//   magic 0xC0AA5E55, block size (0x40000 when written; 1..0x40000 accepted),
//   total uncompressed size, then per block: packed size, unpacked size and
//   the packed bytes of one LZ4 block. Every block but the last holds one
//   block size of data. Empty data is the 12-byte header alone.

#include "KernelNamespace.h"

#include <cstdint>
#include <memory>

namespace OX_KERNEL_NS
{
class IStream;
class MemoryStream;

namespace Util
{
inline constexpr uint32_t kLZ4StreamMagic = 0xC0AA5E55;
inline constexpr uint32_t kLZ4StreamBlockSize = 0x40000;
// Block functions refuse sizes from this value up.
inline constexpr uint32_t kLZ4MaxBlockInput = 0x0FFFFFFF;

// The most bytes a block of size bytes can pack into: size + size / 255 + 16.
uint32_t LZ4CompressBound(uint32_t size);

// Packs sourceSize bytes into destination, which holds destinationCapacity
// bytes (LZ4CompressBound(sourceSize) always suffices). Returns the packed
// size, or -1 for a source of kLZ4MaxBlockInput bytes or more or a
// destination too small.
int32_t CompressLZ4Block(const void* source, void* destination, uint32_t sourceSize,
                         uint32_t destinationCapacity);
// The same with LZ4's high-compression coder (slower, smaller).
int32_t CompressLZ4BlockHC(const void* source, void* destination, uint32_t sourceSize,
                           uint32_t destinationCapacity);
// Unpacks a block of exactly packedSize bytes that must give exactly
// unpackedSize bytes into destination (which holds unpackedSize bytes).
// Returns packedSize on success; negative for damaged input, a size mismatch,
// or an unpacked size of kLZ4MaxBlockInput or more. Never reads or writes past
// either buffer.
int32_t DecompressLZ4Block(const void* source, void* destination, uint32_t packedSize, uint32_t unpackedSize);

// Writes the source from its position to its end to the destination as an LZ4
// stream; on success the destination is cut to what was written and rewound.
// False (logged) when either stream is missing, the source cannot be read (an
// empty memory stream cannot), the destination cannot be written, or a read
// or write comes up short; the destination then holds a partial result.
bool CompressLZ4Stream(const std::shared_ptr<IStream>& source, const std::shared_ptr<IStream>& destination);
// Unpacks an LZ4 stream into the destination and rewinds it. A source without
// the magic is copied unchanged. False (logged) on a damaged, truncated or
// inconsistent stream and on a source of fewer than 4 bytes (it cannot hold
// the magic); nothing is written outside the destination.
bool DecompressLZ4Stream(const std::shared_ptr<IStream>& source, const std::shared_ptr<IStream>& destination);

// A new memory stream holding the LZ4 stream of the source, named name or
// "Compressed <source name>"; empty on failure.
std::shared_ptr<MemoryStream> CompressStream(const std::shared_ptr<IStream>& source, const char* name);
// A new memory stream holding the unpacked data (or the source's bytes when
// they are not compressed), named name or "Decompressed <source name>"; empty
// on failure.
std::shared_ptr<MemoryStream> DecompressStream(const std::shared_ptr<IStream>& source, const char* name);
} // namespace Util
} // namespace OX_KERNEL_NS
