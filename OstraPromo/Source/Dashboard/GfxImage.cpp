#include "Dashboard/GfxImage.h"

#include "Dashboard/GfxContext.h"
#include "Dashboard/GfxFileSource.h"
#include "Dashboard/IDisplay.h"
#include "IO/IStream.h"
#include "Package/FileResource.h"
#include "Tasks/CancellationToken.h"
#include "Utilities/CompositeImage.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"

namespace oxx
{
namespace
{
constexpr uint32_t kBytesPerPixel = 4;

// Pixels per metre to hundredths of an inch.
float LogicalLength(int32_t pixels, int32_t pixelsPerMetre)
{
    return static_cast<float>(pixels) * 100.0f / (static_cast<float>(pixelsPerMetre) * 0.0254f);
}
} // namespace

std::shared_ptr<GfxImage> GfxImage::Create(GfxContext& context, GfxResourceRequest request,
                                           CancellationToken& token, Deleter deleter)
{
    if (!deleter)
    {
        // An empty deleter would fail when the image is released.
        OX_LOG_ERROR("oxx::GfxImage::Create", 0, "Cannot create image \"%s\" without deleter.",
                     request.name.c_str());
        return nullptr;
    }
    std::shared_ptr<GfxImage> image(new GfxImage(&context),
                                    [deleter = std::move(deleter)](GfxImage* object) { deleter(object); });
    if (!image->Load(std::move(request), token))
        return nullptr; // the deleter receives the image here
    return image;
}

bool GfxImage::DecodeToVector(const std::shared_ptr<oxprv::IStream>& stream, std::vector<uint8_t>& pixels,
                              oxprv::Util::ImageInfo& info, int32_t requestedChannels)
{
    oxprv::Util::ImageVectorOutputBuffer<unsigned char> buffer(pixels);
    return oxprv::Util::DecodeImage(stream, buffer, info, requestedChannels);
}

GfxImage::~GfxImage()
{
    if (m_displayImage != 0)
    {
        if (IDisplay* display = GetContext()->GetDisplay())
            display->DestroyImage(m_displayImage);
        m_displayImage = 0;
    }
}

bool GfxImage::Load(GfxResourceRequest request, const CancellationToken& token)
{
    IDisplay* display = GetContext()->GetDisplay();
    if (m_displayImage != 0 || !display || !request.resource || !request.fileSource)
        return false;

    const std::string path = request.resource->GetPath();
    std::shared_ptr<oxprv::IStream> stream = request.fileSource->Open(path);
    if (!stream)
        return false;

    const std::vector<uint8_t> capabilities = display->GetFormatCapabilities();
    if (capabilities.empty() || !(capabilities[DISPLAY_IMAGE_FORMAT_RGBA8] & DISPLAY_FORMAT_CAN_CREATE))
        return false;

    std::vector<uint8_t> pixels;
    oxprv::Util::ImageInfo info;
    if (!DecodeToVector(stream, pixels, info, kBytesPerPixel))
    {
        if (token.IsCancelled())
            return false;
        // Not a plain image: a composite description, read from its start. A
        // stream that cannot go back is opened again.
        if (!(stream->IsSeekable() && stream->Seek(0, oxprv::STREAM_SEEK_BEGIN)))
            stream = request.fileSource->Open(path);
        const std::shared_ptr<GfxFileSource>& fileSource = request.fileSource;
        const auto opener = [&fileSource](const std::string& name) { return fileSource->Open(name); };
        oxprv::Util::CompositeImage composite;
        if (!stream || !composite.Read(stream, opener, pixels).success)
            return false; // the reader's message is not passed on
        info = composite.GetInfo();
    }
    if (token.IsCancelled())
        return false;

    const size_t pixelCount = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
    const size_t byteCount = pixelCount * kBytesPerPixel;
    if (pixelCount == 0 || pixels.size() < byteCount)
        return false;

    m_textureRect = {0, 0, info.width, info.height};
    m_displayImage = display->CreateImage(info.width, info.height, DISPLAY_IMAGE_FORMAT_RGBA8, pixels.data(),
                                          static_cast<uint32_t>(byteCount));
    if (m_displayImage == 0)
        return false;

    if (info.horizontalDensity > 0 && info.verticalDensity > 0)
        m_logicalRect = {0, 0, LogicalLength(info.width, info.horizontalDensity),
                         LogicalLength(info.height, info.verticalDensity)};
    else
        m_logicalRect = {0, 0, static_cast<float>(info.width), static_cast<float>(info.height)};

    // Grey-and-alpha and RGB files count as opaque.
    if (info.channels > 3)
    {
        m_hitMask.assign((pixelCount + 31) / 32, 0);
        for (size_t index = 0; index < pixelCount; ++index)
            if (pixels[index * kBytesPerPixel + 3] >= 128)
                m_hitMask[index / 32] |= uint32_t{1} << (index % 32);
    }
    else
        m_transparent = false;
    return true;
}

bool GfxImage::HitTest(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_textureRect.width || y >= m_textureRect.height)
        return false;
    if (m_hitMask.empty())
        return true;
    const size_t index =
        static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_textureRect.width);
    return (m_hitMask[index / 32] >> (index % 32)) & 1u;
}
} // namespace oxx
