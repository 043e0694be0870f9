// Feeds arbitrary bytes to each image loader and to the density reader. An
// answered image must hold every one of its pixels.

#include "IO/IStreamReader.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "ImageLoaders/ImageData.h"
#include "ImageLoaders/ImageDensity.h"
#include "ImageLoaders/ImageLoaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
using LoadFunction = std::shared_ptr<ox::SImageData> (*)(const std::shared_ptr<ox::IStreamReader>&);

void Check(const std::shared_ptr<ox::SImageData>& image, size_t bytesPerPixel)
{
    if (!image)
        return;
    const size_t expected = size_t(image->m_Width) * size_t(image->m_Height) * bytesPerPixel;
    if (image->m_Width <= 0 || image->m_Height <= 0 || image->m_Pixels.size() != expected ||
        image->m_DataSize != expected)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    struct SLoader
    {
        LoadFunction m_Load;
        size_t m_BytesPerPixel;
    };
    static const SLoader kLoaders[] = {
        {ox::Bitmap::Load, 3}, {ox::DDS::Load, 4}, {ox::JPG::Load, 3}, {ox::PNG::Load, 4}};
    for (const SLoader& loader : kLoaders)
    {
        auto stream = ox::Util::CreateMemoryStream(data, static_cast<uint32_t>(size), false, false, "fuzz");
        Check(loader.m_Load(ox::Util::CreateStreamReader(stream, true)), loader.m_BytesPerPixel);
    }
    ox::ReadPixelDensity(data, size);
    return 0;
}
