#pragma once

// An image resource: a texture of its own, or a rectangle of an atlas page
// (possibly lying turned by a quarter), with an optional alpha-mask texture.
// Drawables map their texture coordinates through it into its texture.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class cTexture;

class IGfxImage
{
public:
    virtual ~IGfxImage() = default;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
};

class CGfxImage final : public IGfxImage
{
public:
    // The whole texture; width and height are its size in pixels.
    static std::shared_ptr<CGfxImage> CreateFromTexture(const std::shared_ptr<cTexture>& texture, float width,
                                                        float height);
    // A rectangle (left, top, right, bottom as fractions of the page) of an
    // atlas page. A turned entry runs its x along the page's v.
    static std::shared_ptr<CGfxImage> CreateFromAtlas(const std::shared_ptr<cTexture>& page, float width,
                                                      float height, const float rect[4], bool turned);

    float GetWidth() const override { return m_Width; }
    float GetHeight() const override { return m_Height; }
    const std::shared_ptr<cTexture>& GetTexture() const { return m_Texture; }
    const std::shared_ptr<cTexture>& GetAlphaMaskTexture() const { return m_AlphaMask; }
    void SetAlphaMaskTexture(const std::shared_ptr<cTexture>& mask) { m_AlphaMask = mask; }

    // Coordinates within the image to coordinates within its texture.
    void MapUV(float& u, float& v) const;
    void MapUVs(vec2* uvs, int count) const;

private:
    std::shared_ptr<cTexture> m_Texture;
    std::shared_ptr<cTexture> m_AlphaMask;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool m_Turned = false;
};
} // namespace ox
