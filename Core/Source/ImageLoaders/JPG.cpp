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
        std::shared_ptr<SImageData> image =
            ImageReading::DecodeWhole(file, 3, Util::IMAGE_FORMAT_JPEG, "JPEG");
        if (!image)
            return Fail();
        image->m_Resolution =
            static_cast<float>(ReadPixelDensity(file.data(), file.size()).m_Horizontal) * kMetresPerInch;
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return Fail();
    }
}
} // namespace ox::JPG
