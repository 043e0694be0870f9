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
        std::shared_ptr<SImageData> image = ImageReading::DecodeWhole(file, 4, Util::IMAGE_FORMAT_PNG, "PNG");
        if (!image)
            return Fail();
        const size_t pixelCount = image->m_Pixels.size() / 4;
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
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return Fail();
    }
}
} // namespace ox::PNG
