#include "Utilities/Lz4.h"
#include "Utilities/BinaryEncoding.h"

#include "IO/MemoryStream.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace OX_KERNEL_NS::Util
{
namespace
{
constexpr char kCompressFunction[] = OX_KERNEL_QUALIFIED("Util::CompressLZ4Stream");
constexpr char kDecompressFunction[] = OX_KERNEL_QUALIFIED("Util::DecompressLZ4Stream");

// LZ4 cannot turn one packed byte into more than 255 bytes, so a stream that
// declares more than this many bytes per remaining source byte is damaged.
constexpr uint64_t kMaxExpansion = 255;

bool WriteU32(IStream& stream, uint32_t value)
{
    uint8_t bytes[4];
    StoreLittleEndian32(bytes, value);
    return stream.Write(bytes, 4) == 4;
}

int ClampCapacity(uint32_t capacity)
{
    return static_cast<int>(std::min<uint32_t>(capacity, INT_MAX));
}

// Both stream operations need a readable source and a writable destination.
bool CheckStreams(const std::shared_ptr<IStream>& source, const std::shared_ptr<IStream>& destination,
                  const char* function)
{
    if (!source || !destination)
    {
        OX_LOG_ERROR(function, 0, "Missing %s stream.", source ? "destination" : "source");
        return false;
    }
    if (!source->CanRead())
    {
        OX_LOG_ERROR(function, 0, "Cannot read from %s stream.", source->GetName().c_str());
        return false;
    }
    if (!destination->CanWrite())
    {
        OX_LOG_ERROR(function, 0, "Cannot write to %s stream.", destination->GetName().c_str());
        return false;
    }
    return true;
}

// Copies a source that carries no magic unchanged, from where it started.
bool PassThrough(IStream& source, IStream& destination, uint32_t bytesConsumed)
{
    if (!source.Seek(-static_cast<int32_t>(bytesConsumed), STREAM_SEEK_CURRENT))
    {
        OX_LOG_ERROR(kDecompressFunction, 0, "%s stream is not compressed and cannot be rewound.",
                     source.GetName().c_str());
        return false;
    }
    if (!source.CopyTo(destination))
    {
        // A failed write was logged by the copy; a source that failed is
        // reported here.
        if (source.HasFailed())
            OX_LOG_ERROR(kDecompressFunction, 0, "Failed to read %s stream.", source.GetName().c_str());
        return false;
    }
    return destination.Seek(0, STREAM_SEEK_BEGIN);
}
} // namespace

uint32_t LZ4CompressBound(uint32_t size)
{
    return size + size / 255 + 16;
}

int32_t CompressLZ4Block(const void* source, void* destination, uint32_t sourceSize,
                         uint32_t destinationCapacity)
{
    if (sourceSize >= kLZ4MaxBlockInput)
        return -1;
    const int packed = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination),
                                            static_cast<int>(sourceSize), ClampCapacity(destinationCapacity));
    return packed > 0 ? packed : -1;
}

int32_t CompressLZ4BlockHC(const void* source, void* destination, uint32_t sourceSize,
                           uint32_t destinationCapacity)
{
    if (sourceSize >= kLZ4MaxBlockInput)
        return -1;
    // Every call gets a freshly cleared context from the library.
    const int packed = LZ4_compress_HC(static_cast<const char*>(source), static_cast<char*>(destination),
                                       static_cast<int>(sourceSize), ClampCapacity(destinationCapacity),
                                       LZ4HC_CLEVEL_DEFAULT);
    return packed > 0 ? packed : -1;
}

int32_t DecompressLZ4Block(const void* source, void* destination, uint32_t packedSize, uint32_t unpackedSize)
{
    if (unpackedSize >= kLZ4MaxBlockInput || packedSize > INT_MAX)
        return -1;
    const int unpacked =
        LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                            static_cast<int>(packedSize), static_cast<int>(unpackedSize));
    if (unpacked < 0)
        return unpacked;
    // A valid block that gives fewer bytes than announced is damaged framing.
    return static_cast<uint32_t>(unpacked) == unpackedSize ? static_cast<int32_t>(packedSize) : -1;
}

bool CompressLZ4Stream(const std::shared_ptr<IStream>& source, const std::shared_ptr<IStream>& destination)
{
    if (!CheckStreams(source, destination, kCompressFunction))
        return false;
    // The header carries the total size, which only a seekable stream knows
    // (a decoding stream answers 0 and would be saved as empty).
    if (!source->IsSeekable())
    {
        OX_LOG_ERROR(kCompressFunction, 0, "Cannot compress %s stream: its size is unknown.",
                     source->GetName().c_str());
        return false;
    }

    const uint32_t size = source->GetSize();
    const uint32_t position = source->Tell();
    const uint32_t total = size > position ? size - position : 0;
    if (!WriteU32(*destination, kLZ4StreamMagic) || !WriteU32(*destination, kLZ4StreamBlockSize) ||
        !WriteU32(*destination, total))
    {
        OX_LOG_ERROR(kCompressFunction, 0, "Failed to write the header to %s stream.",
                     destination->GetName().c_str());
        return false;
    }

    if (total != 0)
    {
        std::vector<uint8_t> input(kLZ4StreamBlockSize);
        std::vector<uint8_t> output(LZ4CompressBound(kLZ4StreamBlockSize));
        for (uint32_t done = 0; done < total;)
        {
            const uint32_t chunk = std::min(total - done, kLZ4StreamBlockSize);
            if (source->Read(input.data(), chunk) != chunk)
            {
                OX_LOG_ERROR(kCompressFunction, 0, "Failed to read %u bytes at %u from %s stream.", chunk,
                             position + done, source->GetName().c_str());
                return false;
            }
            const int32_t packed =
                CompressLZ4Block(input.data(), output.data(), chunk, static_cast<uint32_t>(output.size()));
            if (packed < 0)
            {
                OX_LOG_ERROR(kCompressFunction, 0, "Failed to compress a block of %s stream.",
                             source->GetName().c_str());
                return false;
            }
            const uint32_t packedSize = static_cast<uint32_t>(packed);
            if (!WriteU32(*destination, packedSize) || !WriteU32(*destination, chunk) ||
                destination->Write(output.data(), packedSize) != packedSize)
            {
                OX_LOG_ERROR(kCompressFunction, 0, "Failed to write a block to %s stream.",
                             destination->GetName().c_str());
                return false;
            }
            done += chunk;
        }
    }

    // A destination that held more before keeps only the compressed stream.
    destination->SetSize(destination->Tell());
    destination->Seek(0, STREAM_SEEK_BEGIN);
    return true;
}

bool DecompressLZ4Stream(const std::shared_ptr<IStream>& source, const std::shared_ptr<IStream>& destination)
{
    if (!CheckStreams(source, destination, kDecompressFunction))
        return false;
    const std::string& name = source->GetName();

    uint8_t header[12];
    const uint32_t magicRead = source->Read(header, 4);
    if (magicRead < 4)
    {
        // Too short to tell a packed stream from plain data.
        OX_LOG_ERROR(kDecompressFunction, 0, "%s stream holds fewer than 4 bytes.", name.c_str());
        return false;
    }
    if (LoadLittleEndian32(header) != kLZ4StreamMagic)
        return PassThrough(*source, *destination, magicRead);

    if (source->Read(header + 4, 8) != 8)
    {
        OX_LOG_ERROR(kDecompressFunction, 0, "%s stream ends inside its header.", name.c_str());
        return false;
    }
    const uint32_t blockSize = LoadLittleEndian32(header + 4);
    const uint32_t total = LoadLittleEndian32(header + 8);
    if (total == 0)
        return true;
    if (blockSize == 0 || blockSize > kLZ4StreamBlockSize)
    {
        OX_LOG_ERROR(kDecompressFunction, 0, "%s stream has an invalid block size %u.", name.c_str(),
                     blockSize);
        return false;
    }

    // Only a source of known size lets the whole output be reserved up front:
    // a damaged header must not make us allocate gigabytes it cannot fill.
    uint8_t* memory = nullptr;
    if (source->IsSeekable())
    {
        const uint32_t size = source->GetSize();
        const uint32_t position = source->Tell();
        const uint64_t remaining = size > position ? size - position : 0;
        if (total > remaining * kMaxExpansion)
        {
            OX_LOG_ERROR(kDecompressFunction, 0,
                         "%s stream declares %u bytes, more than its %llu packed bytes can hold.",
                         name.c_str(), total, static_cast<unsigned long long>(remaining));
            return false;
        }
        if (destination->SetSize(total) && destination->GetSize() == total)
            memory = destination->GetData();
    }

    const uint32_t workBufferSize = LZ4CompressBound(blockSize);
    // A seekable source whose bytes lie in memory is decompressed in place,
    // without a copy into the work buffer.
    const uint8_t* const sourceData = source->IsSeekable() ? source->GetData() : nullptr;
    std::vector<uint8_t> work(sourceData ? 0 : workBufferSize);
    std::vector<uint8_t> unpackBuffer(memory ? 0 : blockSize);
    uint32_t produced = 0;
    for (uint32_t block = 0; produced < total; ++block)
    {
        uint8_t sizes[8];
        if (source->Read(sizes, 8) != 8)
        {
            OX_LOG_ERROR(kDecompressFunction, 0, "%s stream ends after %u of its %u bytes.", name.c_str(),
                         produced, total);
            return false;
        }
        const uint32_t packedSize = LoadLittleEndian32(sizes);
        const uint32_t unpackedSize = LoadLittleEndian32(sizes + 4);
        if (packedSize > workBufferSize)
        {
            OX_ASSERT(packedSize <= workBufferSize);
            OX_LOG_ERROR(kDecompressFunction, 0, "Block %u of %s stream packs into %u bytes, more than %u.",
                         block, name.c_str(), packedSize, workBufferSize);
            return false;
        }
        if (unpackedSize > blockSize || unpackedSize > total - produced)
        {
            OX_LOG_ERROR(
                kDecompressFunction, 0,
                "Block %u of %s stream unpacks into %u bytes; the block size is %u and %u bytes remain.",
                block, name.c_str(), unpackedSize, blockSize, total - produced);
            return false;
        }
        const uint8_t* packed = nullptr;
        if (sourceData)
        {
            const uint32_t position = source->Tell();
            if (uint64_t(position) + packedSize <= source->GetSize() &&
                source->Seek(static_cast<int32_t>(packedSize), STREAM_SEEK_CURRENT))
                packed = sourceData + position;
        }
        else if (source->Read(work.data(), packedSize) == packedSize)
        {
            packed = work.data();
        }
        if (!packed)
        {
            OX_LOG_ERROR(kDecompressFunction, 0, "%s stream ends inside block %u.", name.c_str(), block);
            return false;
        }
        uint8_t* target = memory ? memory + produced : unpackBuffer.data();
        if (DecompressLZ4Block(packed, target, packedSize, unpackedSize) != static_cast<int32_t>(packedSize))
        {
            OX_LOG_ERROR(kDecompressFunction, 0, "Block %u of %s stream is damaged.", block, name.c_str());
            return false;
        }
        if (!memory && destination->Write(target, unpackedSize) != unpackedSize)
        {
            OX_LOG_ERROR(kDecompressFunction, 0, "Failed to write to %s stream.",
                         destination->GetName().c_str());
            return false;
        }
        produced += unpackedSize;
    }
    destination->Seek(0, STREAM_SEEK_BEGIN);
    return true;
}

std::shared_ptr<MemoryStream> CompressStream(const std::shared_ptr<IStream>& source, const char* name)
{
    if (!source)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CompressStream"), 0, "Missing source stream.");
        return nullptr;
    }
    const std::string streamName = name ? name : Format("Compressed %s", source->GetName().c_str());
    // Sized like the source to begin with; it grows as needed and is cut at the end.
    std::shared_ptr<MemoryStream> stream =
        CreateMemoryStream(nullptr, source->GetSize(), true, false, streamName.c_str());
    if (!stream)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CompressStream"), 0, "Cannot allocate %u bytes for %s.",
                     source->GetSize(), streamName.c_str());
        return nullptr;
    }
    if (!CompressLZ4Stream(source, stream))
        return nullptr;
    return stream;
}

std::shared_ptr<MemoryStream> DecompressStream(const std::shared_ptr<IStream>& source, const char* name)
{
    if (!source)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::DecompressStream"), 0, "Missing source stream.");
        return nullptr;
    }
    const std::string streamName = name ? name : Format("Decompressed %s", source->GetName().c_str());
    std::shared_ptr<MemoryStream> stream = CreateMemoryStream(streamName.c_str());
    if (!stream || !DecompressLZ4Stream(source, stream))
        return nullptr;
    return stream;
}
} // namespace OX_KERNEL_NS::Util
