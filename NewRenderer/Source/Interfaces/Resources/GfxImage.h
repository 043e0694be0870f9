#pragma once

// The image resource behind every named picture: a loose texture file or a
// rectangle of an atlas texture (possibly stored turned by a quarter), with
// an optional "_alpha" companion texture. Init reads only the description
// (sizes, atlas place); the textures are loaded while the image is captured.
// Placeholders stand for names that did not load and can show a texture that
// exists already (a run-time picture, a render texture).

#include "Interfaces/Resources/GfxResource.h"
#include "Interfaces/Resources/IGfxImage.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IStream;
class cTexture;
class CGfxRenderTexture;

// What the header probe of an image file found.
struct SImageDescriptor
{
    uint32_t m_Width = 0; // logical
    uint32_t m_Height = 0;
    uint32_t m_PixelWidth = 0;
    uint32_t m_PixelHeight = 0;
    // STEX, PKM and JPEG images take their alpha from a companion file.
    bool m_MayHaveAlphaCompanion = false;
};

class CGfxImage final : public CGfxResource, public IGfxImage
{
public:
    // Empty when Init fails.
    static std::shared_ptr<CGfxImage> Create(const std::string& name);
    // No name, no content, until a texture is bound into it.
    static std::shared_ptr<CGfxImage> CreatePlaceholder();
    // Empty for an empty texture.
    static std::shared_ptr<CGfxImage> CreateFromTexture(const std::shared_ptr<cTexture>& texture,
                                                        uint32_t width, uint32_t height);

    // Recognises an image file by its header, from the start of the stream
    // (which is left where it was); false when no reader knows it.
    static bool ProbeHeader(const std::shared_ptr<IStream>& stream, SImageDescriptor& out);
    // name with "_alpha" before its last '.' (or appended without one).
    static std::string MakeAlphaName(const std::string& name);

    const CGfxResource* AsResource() const override { return this; }
    CGfxResource* AsResource() override { return this; }
    const CGfxImage* AsImage() const override { return this; }
    CGfxImage* AsImage() override { return this; }
    const CGfxFont* AsFont() const override { return nullptr; }
    CGfxFont* AsFont() override { return nullptr; }

    // Drops the textures, bound ones included (the renderer is replaced).
    void Free() override;
    void OnCapture() override;
    // Keeps a bound texture: its owner, not a capture, decides about it.
    void OnRelease() override;

    // Rows for (u, v, 1) row vectors: image coordinates to texture coordinates.
    virtual matrix3 GetTexCoordMatrix() const;
    uint32_t GetWidth() const override { return m_width; }
    uint32_t GetHeight() const override { return m_height; }
    uint32_t GetPixelWidth() const override { return m_pixelWidth; }
    uint32_t GetPixelHeight() const override { return m_pixelHeight; }
    void TransformTexCoord(vec2& out, const vec2& in) const override;
    // The same, in place on a coordinate pair.
    void TransformTexCoord(float& u, float& v) const
    {
        vec2 out;
        TransformTexCoord(out, vec2{u, v});
        u = out.x;
        v = out.y;
    }
    bool IsRotated() const override { return m_rotated; }
    bool HasTexture() const override { return m_texture != nullptr; }

    // Fills the description; loads no texture.
    bool Init(const std::string& name);
    bool BindTexture(const std::shared_ptr<cTexture>& texture, uint32_t width, uint32_t height);
    bool BindRenderTexture(const CGfxRenderTexture& renderTexture);
    // Back to the empty state; always true.
    bool Unbind();

    // The texture, or the renderer's placeholder texture when there is none.
    std::shared_ptr<cTexture> GetTexture() const;
    const std::shared_ptr<cTexture>& GetAlphaTexture() const { return m_alphaTexture; }
    bool HasAlpha() const { return m_hasAlpha; }
    bool IsInAtlas() const { return m_inAtlas; }
    const std::string& GetName() const { return m_name; }
    std::string GetAlphaName() const { return MakeAlphaName(m_name); }
    // Maps count points in place.
    void TransformTexCoords(vec2* points, int count) const;

private:
    bool LookUpAtlas();
    void SetWholeTextureRect(uint32_t width, uint32_t height);

    bool m_wrapsTexture = false;
    bool m_inAtlas = false;
    bool m_rotated = false;
    bool m_hasAlpha = false;
    float m_texRect[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // uMin, vMin, uMax, vMax
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_pixelWidth = 0;
    uint32_t m_pixelHeight = 0;
    std::string m_name;
    std::shared_ptr<cTexture> m_texture;
    std::shared_ptr<cTexture> m_alphaTexture;
};
} // namespace ox
