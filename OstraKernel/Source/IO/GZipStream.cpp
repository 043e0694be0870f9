#include "IO/GZipStream.h"

#if !OX_KERNEL_PRIVATE

#include "IO/DeflateStreamImpl.h"
#include "Utilities/Log.h"

#include <algorithm>

namespace OX_KERNEL_NS
{
namespace
{
constexpr uint8_t kFlagHeaderCrc = 0x02;
constexpr uint8_t kFlagExtra = 0x04;
constexpr uint8_t kFlagName = 0x08;
constexpr uint8_t kFlagComment = 0x10;

// Sources may hand out fewer bytes than asked before their end.
bool ReadExactly(IStream& source, uint8_t* destination, uint32_t count)
{
    return Internal::ReadFully(source, destination, count) == count;
}

// By reading, not seeking: gzip data often comes from a source that cannot seek.
bool SkipBytes(IStream& source, uint32_t count)
{
    uint8_t buffer[256];
    while (count != 0)
    {
        const uint32_t got = source.Read(buffer, std::min<uint32_t>(count, sizeof(buffer)));
        if (got == 0)
            return false;
        count -= got;
    }
    return true;
}

bool SkipZeroTerminated(IStream& source)
{
    for (;;)
    {
        const int32_t byte = source.ReadByte();
        if (byte < 0)
            return false;
        if (byte == 0)
            return true;
    }
}

// Reads the member header up to the deflate data; the reason it is refused, or null.
const char* SkipHeader(IStream& source)
{
    uint8_t header[10];
    if (!ReadExactly(source, header, sizeof(header)))
        return "the header is cut short";
    if (header[0] != 0x1F || header[1] != 0x8B)
        return "it does not start with the gzip signature";
    if (header[2] != 8)
        return "its compression method is not deflate";
    const uint8_t flags = header[3];
    if (flags & kFlagExtra)
    {
        uint8_t length[2];
        if (!ReadExactly(source, length, sizeof(length)) || !SkipBytes(source, length[0] | length[1] << 8))
            return "the header's extra field is cut short";
    }
    if ((flags & kFlagName) && !SkipZeroTerminated(source))
        return "the header's file name is cut short";
    if ((flags & kFlagComment) && !SkipZeroTerminated(source))
        return "the header's comment is cut short";
    // The header CRC is skipped, not compared.
    uint8_t headerCrc[2];
    if ((flags & kFlagHeaderCrc) && !ReadExactly(source, headerCrc, sizeof(headerCrc)))
        return "the header's CRC is cut short";
    return nullptr;
}

class GZipStreamImpl final : public Internal::InflatingStream<GZipStream>
{
public:
    bool Start(const std::shared_ptr<IStream>& source, bool leaveOpen)
    {
        return m_inflater.Start(source, leaveOpen, Internal::kRawWindowBits, true,
                                OX_KERNEL_QUALIFIED("GZipStream::Read"));
    }
};
} // namespace

namespace Util
{
std::shared_ptr<GZipStream> CreateGZipStream(const std::shared_ptr<IStream>& source, bool leaveOpen)
{
    if (!source)
        return nullptr;
    if (const char* reason = SkipHeader(*source))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CreateGZipStream"), 0,
                     "Failed to read %s stream as gzip: %s.", source->GetName().c_str(), reason);
        return nullptr;
    }
    auto stream = std::make_shared<GZipStreamImpl>();
    if (!stream->Start(source, leaveOpen))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::CreateGZipStream"), 0, "Failed to start inflating %s stream.",
                     source->GetName().c_str());
        return nullptr;
    }
    return stream;
}
} // namespace Util
} // namespace OX_KERNEL_NS

#endif
