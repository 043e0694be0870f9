#include "ImageReading.h"

#include "ImageLoaders/ImageData.h"
#include "Utilities/ImageDecoder.h"

#include "IO/IStreamReader.h"

#include <algorithm>
#include <limits>
#include <new>

namespace ox::ImageReading
{
bool ReadExact(IStreamReader& reader, void* buffer, size_t count)
{
    uint8_t* target = static_cast<uint8_t*>(buffer);
    while (count > 0)
    {
        const uint32_t want =
            static_cast<uint32_t>(std::min<size_t>(count, std::numeric_limits<uint32_t>::max()));
        const uint32_t got = reader.Read(target, want);
        if (got == 0)
            return false;
        target += got;
        count -= got;
    }
    return true;
}

bool SkipExact(IStreamReader& reader, uint64_t count)
{
    while (count > 0)
    {
        const uint32_t want =
            static_cast<uint32_t>(std::min<uint64_t>(count, std::numeric_limits<int32_t>::max()));
        const uint32_t got = reader.Skip(want);
        if (got == 0)
            return false;
        count -= std::min<uint64_t>(got, count);
    }
    return true;
}

bool ReadToEnd(IStreamReader& reader, std::vector<uint8_t>& out)
{
    constexpr size_t kBlock = 64 * 1024;
    out.clear();
    try
    {
        for (;;)
        {
            const size_t used = out.size();
            if (used >= kMaxFileBytes + 1)
                return false;
            out.resize(used + kBlock);
            const uint32_t got = reader.Read(out.data() + used, static_cast<uint32_t>(kBlock));
            out.resize(used + got);
            if (got == 0)
                break;
        }
    }
    catch (const std::bad_alloc&)
    {
        out.clear();
        return false;
    }
    return out.size() <= kMaxFileBytes;
}

std::shared_ptr<SImageData> DecodeWhole(const std::vector<uint8_t>& file, int channels, int format,
                                        const char* formatName)
{
    // The header first: a file of another format is refused before it is decoded.
    Util::ImageInfo info;
    if (file.empty() || !Util::GetImageInfo(file.data(), file.size(), info) || info.format != format)
        return nullptr;
    auto image = std::make_shared<SImageData>();
    Util::ImageVectorOutputBuffer<uint8_t> output(image->m_Pixels);
    if (!Util::DecodeImage(file.data(), file.size(), output, info, channels) || info.format != format)
        return nullptr;
    const size_t expected =
        static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * static_cast<size_t>(channels);
    if (image->m_Pixels.size() != expected)
        return nullptr;
    image->m_Width = info.width;
    image->m_Height = info.height;
    image->m_PixelSize = channels;
    image->m_LevelCount = 1;
    image->m_Format = formatName;
    image->m_DataSize = static_cast<uint32_t>(expected);
    return image;
}
} // namespace ox::ImageReading
