#pragma once

// A font: glyph records on texture pages and the metrics texts lay out with.
// Until the font files are read, fonts are made in code: every glyph has the
// same box and advance on one I_8 page; the shadow and the outline can be
// switched, and the revision changes whenever the pages are rebuilt.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class cTexture;

struct SGfxGlyph
{
    int m_Width = 0;
    int m_Height = 0;
    int m_Top = 0; // above the baseline
    int m_Left = 0;
    int m_Advance = 0;
    uint16_t m_Page = 0;
    uint8_t m_Flags = 0;
    // Top-left, top-right, bottom-right, bottom-left.
    vec2 m_UVs[4];
};

class IGfxFont
{
public:
    virtual ~IGfxFont() = default;
    virtual float GetAscender() const = 0;
    virtual float GetDescender() const = 0;
    virtual float GetBaselineOffset() const = 0;
    virtual float GetCharacterWidthOffset() const = 0;
    virtual float GetLineHeight() const = 0;
    virtual float GetHeight() const = 0;
    virtual bool HasShadow() const = 0;
    virtual vec2 GetShadowOffset() const = 0;
    virtual color GetShadowColor() const = 0;
    virtual float GetDisplaySize() const = 0;
    virtual float GetGeneratedSize() const = 0;
};

class CGfxFont final : public IGfxFont
{
public:
    // Glyphs of width x height pixels, top = height, left 0, advancing by
    // `advance`; the page texture may be empty.
    CGfxFont(int advance, int width, int height, const std::shared_ptr<cTexture>& page);

    float GetAscender() const override { return static_cast<float>(m_Height); }
    float GetDescender() const override { return 0.0f; }
    float GetBaselineOffset() const override { return 0.0f; }
    float GetCharacterWidthOffset() const override { return m_Spacing; }
    float GetLineHeight() const override { return static_cast<float>(m_Height); }
    float GetHeight() const override { return static_cast<float>(m_Height); }
    bool HasShadow() const override { return m_Shadow; }
    vec2 GetShadowOffset() const override { return m_ShadowOffset; }
    color GetShadowColor() const override { return m_ShadowColor; }
    float GetDisplaySize() const override { return m_DisplaySize; }
    float GetGeneratedSize() const override { return static_cast<float>(m_Height); }

    float GetOutlineSize() const { return m_OutlineSize; }
    float GetBaselineHeight() const { return static_cast<float>(m_Height); }
    // U+00A0 is laid out as a space.
    const SGfxGlyph& GetGlyph(char32_t character) const;
    uint8_t GetGlyphFlags(const SGfxGlyph& glyph) const { return glyph.m_Flags; }
    int GetPageCount() const { return 1; }
    const std::shared_ptr<cTexture>& GetPageTexture(int) const { return m_Page; }
    bool PageHasAlphaMask(int) const { return false; }
    std::shared_ptr<cTexture> GetPageAlphaMaskTexture(int) const { return nullptr; }
    // Width of a UTF-8 text; top and bottom relative to the baseline.
    float MeasureText(const std::string& text, float& top, float& bottom) const;
    // Byte-wise measuring of the first `count` bytes: every byte of a code
    // point gets the code point's start position and extent. Either array
    // may be null.
    void MeasureGlyphsRaw(const std::string& text, size_t count, float* positions, float* widths) const;
    int GetRevision() const { return m_Revision; }

    void SetShadow(bool shadow, const vec2& offset, const color& shadowColor);
    void SetOutlineSize(float size) { m_OutlineSize = size; }
    void SetDisplaySize(float size) { m_DisplaySize = size; }
    void SetSpacing(float spacing) { m_Spacing = spacing; }
    // The pages were rebuilt.
    void Rebuild() { ++m_Revision; }

private:
    SGfxGlyph m_Glyph;
    std::shared_ptr<cTexture> m_Page;
    int m_Height = 0;
    bool m_Shadow = false;
    vec2 m_ShadowOffset{1.0f, 1.0f};
    color m_ShadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_OutlineSize = 0.0f;
    float m_DisplaySize = 0.0f;
    float m_Spacing = 0.0f;
    int m_Revision = 1;
};
} // namespace ox
