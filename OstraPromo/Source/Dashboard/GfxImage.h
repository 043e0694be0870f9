#pragma once

// A picture of the dashboard: loaded once from a file of the promotion
// package (a plain PNG, JPEG or BMP image, or else a composite image
// description), handed to the display as a display image, and kept only as
// that image's handle, its sizes, a transparency flag and a one-bit-per-pixel
// hit mask taken from its alpha. The decoded pixels are not kept.

#include "Dashboard/GfxObject.h"
#include "Dashboard/GfxResourceRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace oxprv
{
class IStream;
namespace Util
{
struct ImageInfo;
}
} // namespace oxprv

namespace oxx
{
class CancellationToken;

struct SGfxRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct SGfxRectF
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

class GfxImage final : public GfxObject
{
public:
    // Receives the object when its last owner lets go.
    using Deleter = std::function<void(GfxObject*)>;

    // A loaded image carrying the deleter, or empty when loading failed (the
    // deleter has then received the image already) or the deleter is empty.
    static std::shared_ptr<GfxImage> Create(GfxContext& context, GfxResourceRequest request,
                                            CancellationToken& token, Deleter deleter);

    // Decodes the stream into the vector (appending) with requestedChannels
    // bytes per pixel, 0 for the file's own count.
    static bool DecodeToVector(const std::shared_ptr<oxprv::IStream>& stream, std::vector<uint8_t>& pixels,
                               oxprv::Util::ImageInfo& info, int32_t requestedChannels);

    // Gives the display image back.
    ~GfxImage() override;

    // Loads the request's file. An image loads once: a second call fails and
    // leaves it as it is.
    bool Load(GfxResourceRequest request, const CancellationToken& token);

    // True when (x, y), in pixels of the image, lies on it and, when it has a
    // hit mask, on a pixel that is not transparent.
    bool HitTest(int32_t x, int32_t y) const;

    uint32_t GetDisplayImage() const { return m_displayImage; }
    // 0, 0, pixel width, pixel height.
    const SGfxRect& GetTextureRect() const { return m_textureRect; }
    // 0, 0 and the size in hundredths of an inch when the file gives its
    // density, else the pixel size.
    const SGfxRectF& GetLogicalRect() const { return m_logicalRect; }
    // One bit per pixel, x + y * width, bit 0 first; empty when every pixel hits.
    const std::vector<uint32_t>& GetHitMask() const { return m_hitMask; }
    bool IsTransparent() const { return m_transparent; }

private:
    explicit GfxImage(GfxContext* context) : GfxObject(KIND_IMAGE, context) {}

    uint32_t m_displayImage = 0;
    SGfxRect m_textureRect;
    SGfxRectF m_logicalRect;
    std::vector<uint32_t> m_hitMask;
    bool m_transparent = true;
};
} // namespace oxx
