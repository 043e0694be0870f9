// Versioned blocks inside an object's custom data. A class that changes the
// layout of its custom data bumps the block version; an older or newer reader
// then finds a block it does not know, stays in front of it and can try
// another version or leave the block alone.

#include "IO/IStream.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "RTTI/RttiClass.h"
#include "Utilities/BinaryEncoding.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace ox
{
namespace
{
constexpr uint32_t kBlockHeaderSize = 8;
} // namespace

uint32_t CRttiClass::OpenCustomDataChunk(uint32_t version, IStreamWriter& writer)
{
    std::shared_ptr<IStream> stream = writer.GetStream();
    const uint32_t position = stream ? stream->GetSize() : 0;
    uint8_t header[kBlockHeaderSize];
    Util::StoreLittleEndian32(header, 0);
    Util::StoreLittleEndian32(header + 4, version);
    writer.Write(header, kBlockHeaderSize);
    return position;
}

bool CRttiClass::CloseCustomDataChunk(uint32_t position, uint32_t dataSize, IStreamWriter& writer)
{
    std::shared_ptr<IStream> stream = writer.GetStream();
    const uint64_t pos = stream ? stream->GetSize() : 0;
    const uint64_t chunkPosition = uint64_t(position) + kBlockHeaderSize + dataSize;
    if (pos != chunkPosition)
    {
        // A size that disagrees with the bytes written would make every
        // reader misplace what follows the block: leave the placeholder and
        // let the caller fail the save.
        OX_ASSERT_HANDLER(__FILE__, __LINE__, __func__, "pos == chunkPosition");
        return false;
    }
    uint8_t size[4];
    Util::StoreLittleEndian32(size, dataSize);
    return writer.WriteAtPos(size, 4, position) == 4;
}

uint32_t CRttiClass::OpenCustomDataChunk(uint32_t expectedVersion, IStreamReader& reader, uint32_t end)
{
    static const char* const kFunction = "ox::CRttiClass::OpenCustomDataChunk";
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
        return 0;
    const uint32_t start = stream->Tell();
    const uint32_t limit = std::min(end, stream->GetSize());
    if (start > limit || limit - start < kBlockHeaderSize)
        return 0;
    uint8_t header[kBlockHeaderSize];
    if (reader.Read(header, kBlockHeaderSize) != kBlockHeaderSize)
    {
        stream->Seek(static_cast<int32_t>(start), STREAM_SEEK_BEGIN);
        return 0;
    }
    const uint32_t size = Util::LoadLittleEndian32(header);
    const uint32_t version = Util::LoadLittleEndian32(header + 4);
    if (version != expectedVersion)
    {
        stream->Seek(static_cast<int32_t>(start), STREAM_SEEK_BEGIN);
        return 0;
    }
    const uint32_t available = limit - start - kBlockHeaderSize;
    if (size > available)
    {
        OX_LOG_ERROR(kFunction, 0,
                     "A custom-data block of version %u claims %u bytes but only %u follow it; the block is "
                     "not read",
                     version, size, available);
        stream->Seek(static_cast<int32_t>(start), STREAM_SEEK_BEGIN);
        return 0;
    }
    return size;
}
} // namespace ox
