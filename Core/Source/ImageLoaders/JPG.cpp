#include "IO/IStreamReader.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageDensity.h"
#include "ImageLoaders/ImageLoaders.h"
#include "ImageReading.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"

#include <new>
#include <vector>

namespace ox::JPG
{
namespace
{
constexpr float kMetresPerInch = 0.0254f;

std::shared_ptr<SImageData> Fail()
{
    OX_LOG_ERROR("ox::JPG::Load", 0, "Failed to load JPG image");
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
        if (!Util::DecodeImage(file.data(), file.size(), output, info, 3) ||
            info.format != Util::IMAGE_FORMAT_JPEG)
            return Fail();
        const size_t expected = static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 3;
        if (image->m_Pixels.size() != expected)
            return Fail();
        image->m_Width = info.width;
        image->m_Height = info.height;
        image->m_PixelSize = 3;
        image->m_LevelCount = 1;
        image->m_Format = "JPEG";
        image->m_Resolution =
            static_cast<float>(ReadPixelDensity(file.data(), file.size()).m_Horizontal) * kMetresPerInch;
        image->m_DataSize = static_cast<uint32_t>(expected);
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return Fail();
    }
}
} // namespace ox::JPG
