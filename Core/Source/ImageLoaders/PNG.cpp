#include "IO/IStreamReader.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageLoaders.h"
#include "ImageReading.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"

#include <new>
#include <vector>

namespace ox::PNG
{
namespace
{
std::shared_ptr<SImageData> Fail()
{
    OX_LOG_ERROR("ox::PNG::Load", 0, "Failed to load PNG image");
    return nullptr;
}
} // namespace

std::shared_ptr<SImageData> Load(const std::shared_ptr<IStreamReader>& reader)
{
    try
    {
        std::vector<uint8_t> file;
        if (!reader || !ImageReading::ReadToEnd(*reader, file) || file.empty())
            return Fail();
        auto image = std::make_shared<SImageData>();
        Util::ImageVectorOutputBuffer<uint8_t> output(image->m_Pixels);
        Util::ImageInfo info;
        if (!Util::DecodeImage(file.data(), file.size(), output, info, 4) ||
            info.format != Util::IMAGE_FORMAT_PNG)
            return Fail();
        const size_t pixelCount = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
        if (image->m_Pixels.size() != pixelCount * 4)
            return Fail();
        // R, G, B, A to A, R, G, B.
        uint8_t* pixel = image->m_Pixels.data();
        for (size_t index = 0; index < pixelCount; ++index, pixel += 4)
        {
            const uint8_t alpha = pixel[3];
            pixel[3] = pixel[2];
            pixel[2] = pixel[1];
            pixel[1] = pixel[0];
            pixel[0] = alpha;
        }
        image->m_Width = info.width;
        image->m_Height = info.height;
        image->m_PixelSize = 4;
        image->m_LevelCount = 1;
        image->m_Format = "PNG";
        image->m_DataSize = static_cast<uint32_t>(image->m_Pixels.size());
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return Fail();
    }
}
} // namespace ox::PNG
