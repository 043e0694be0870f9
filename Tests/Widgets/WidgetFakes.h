#pragma once

// Doubles for widget tests and benchmarks: a font with fixed metrics (every
// byte 10 pixels wide, ascender 16, descender -4, line height 20), and text
// and image drawables whose measures the caller sets.

#include "ImageLoaders/ImageData.h"
#include "Interfaces/2D/GfxObject2D.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/2D/IGfxWideImage2D.h"
#include "Interfaces/Resources/IGfxFont.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

namespace ox::test
{
class CFakeFont final : public IGfxFont
{
public:
    static constexpr float kCharWidth = 10.0f;

    const CGfxResource* AsResource() const override { return nullptr; }
    CGfxResource* AsResource() override { return nullptr; }
    const CGfxImage* AsImage() const override { return nullptr; }
    CGfxImage* AsImage() override { return nullptr; }
    const CGfxFont* AsFont() const override { return nullptr; }
    CGfxFont* AsFont() override { return nullptr; }
    float GetSize() const override { return 20.0f; }
    float GetGenSize() const override { return 20.0f; }
    int16_t GetAscender() const override { return 16; }
    int16_t GetDescender() const override { return -4; }
    int16_t GetBaselineOffset() const override { return 0; }
    int16_t GetCharacterWidthOffset() const override { return 0; }
    int16_t GetLineHeight() const override { return m_LineHeight; }
    int16_t GetTextHeight() const override { return 20; }
    int16_t GetMaxTop() const override { return 0; }
    int16_t GetMinBottom() const override { return 0; }
    int16_t GetMaxHeight() const override { return 20; }
    bool HasShadow() const override { return false; }
    vec2 GetShadowOffset() const override { return {}; }
    color GetShadowColor() const override { return {}; }
    const std::string& GetName() const override { return m_Name; }
    bool HasCharacters(const std::string&) const override { return true; }
    void CollectMissingCharacters(const std::string&, CharacterSet&) const override {}
    bool CreateMissingCharacters(const CharacterSet&) override { return true; }
    // A private-use character stands for one the font lacks.
    bool CanRenderCharacter(uint32_t codePoint) const override { return codePoint != 0xE000; }
    void MeasureGlyphs(const std::string&, uint32_t count, float* positions, float* widths) const override
    {
        MeasureGlyphsRaw(std::string(), count, positions, widths);
    }
    void MeasureGlyphsRaw(const std::string&, uint32_t count, float* positions, float* widths) const override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            positions[i] = kCharWidth * static_cast<float>(i);
            widths[i] = kCharWidth;
        }
    }
    float MeasureText(const std::string& text, float*, float*) const override
    {
        return kCharWidth * static_cast<float>(text.size());
    }
    float MeasureText(uint32_t count, const std::string&, float*, float*) const override
    {
        return kCharWidth * static_cast<float>(count);
    }
    void Reload() override {}

    int16_t m_LineHeight = 20;

private:
    std::string m_Name = "Default";
};

class CFakeText final : public CGfxObject2D, public IGfxText2D
{
public:
    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_BASE_AND_OTHER_KINDS
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)

    const std::string& GetText() const override { return m_Text; }
    bool SetText(const std::string& text) override
    {
        m_Text = text;
        return true;
    }
    const std::string& GetFontName() const override { return m_FontName; }
    bool SetFontName(const std::string& name) override
    {
        m_FontName = name;
        return true;
    }
    bool SetOutlineColor(const color& value) override
    {
        m_Outline = value;
        return true;
    }
    const color& GetOutlineColor() const override { return m_Outline; }
    void SetColorRuns(const std::shared_ptr<SGfxColorRunList>&) override {}
    std::shared_ptr<SGfxColorRunList> GetColorRuns() const override { return nullptr; }
    // The fixed width of the test, else the fake font's.
    float GetTextWidth() override
    {
        return m_Width >= 0.0f ? m_Width : CFakeFont::kCharWidth * static_cast<float>(m_Text.size());
    }
    float GetFontHeight() const override { return 20.0f; }
    bool SetPixelSnap(bool snap) override
    {
        m_PixelSnap = snap;
        return true;
    }
    bool IsPixelSnap() const override { return m_PixelSnap; }
    bool SetHorizontalAlign(int align) override
    {
        m_HorizontalAlign = align;
        return true;
    }
    bool SetVerticalAlign(int align) override
    {
        m_VerticalAlign = align;
        return true;
    }
    int GetHorizontalAlign() const override { return m_HorizontalAlign; }
    int GetVerticalAlign() const override { return m_VerticalAlign; }
    std::shared_ptr<IGfxFont> GetFont() const override { return m_Font; }
    float GetFontAscender() const override { return 16.0f; }
    float GetFontDescender() const override { return -4.0f; }
    float GetFontExtent() const override { return 20.0f; }
    float GetFontLineHeight() const override { return 20.0f; }
    float GetTextTop() override { return 0.0f; }
    float GetTextBottom() override { return 20.0f; }
    float GetTextHeight() override { return 20.0f; }

    float m_Width = -1.0f;
    std::shared_ptr<IGfxFont> m_Font;

private:
    bool m_PixelSnap = false;
    std::string m_Text;
    std::string m_FontName;
    color m_Outline;
    int m_HorizontalAlign = 0;
    int m_VerticalAlign = 0;
};

// An animation of frameCount frames of a tenth of a second each.
class CFakeImage final : public CGfxObject2D, public IGfxImage2D
{
public:
    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_BASE_AND_OTHER_KINDS
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)

    const std::string& GetImageName() const override { return m_Name; }
    bool SetImageName(const std::string& name) override
    {
        m_Name = name;
        const auto known = FakeTextureSizes().find(name);
        if (known != FakeTextureSizes().end())
        {
            m_TextureWidth = known->second.x;
            m_TextureHeight = known->second.y;
        }
        return true;
    }
    bool SetTextureCoords(const vec2&, const vec2&, const vec2&, const vec2&) override { return true; }
    bool SetTextureRect(float left, float top, float right, float bottom) override
    {
        m_Rect = {left, top, right, bottom};
        return true;
    }
    bool IsTextureRepeated() const override { return m_Repeated; }
    bool SetTextureRepeated(bool repeat) override
    {
        m_Repeated = repeat;
        return true;
    }
    // Texture sizes by image name, for images given that name (the
    // defaults below otherwise).
    static std::map<std::string, vec2>& FakeTextureSizes()
    {
        static std::map<std::string, vec2> sizes;
        return sizes;
    }
    float GetTextureWidth() const override { return m_TextureWidth; }
    float GetTextureHeight() const override { return m_TextureHeight; }
    float GetWidth() const override { return m_Size.x; }
    float GetHeight() const override { return m_Size.y; }
    bool SetSize(float width, float height) override
    {
        m_Size = vec2{width, height};
        return true;
    }
    bool HasImage() const override { return true; }
    std::shared_ptr<IGfxImage> GetImage() const override { return nullptr; }
    bool Play(bool looped) override
    {
        if (m_Playing)
            return false;
        m_Playing = true;
        m_Looped = looped;
        return true;
    }
    bool Stop() override
    {
        if (!m_Playing)
            return false;
        m_Playing = false;
        m_Paused = false;
        return true;
    }
    bool Pause() override
    {
        m_Paused = true;
        return true;
    }
    bool Unpause() override
    {
        m_Paused = false;
        return true;
    }
    bool IsPlaying() const override { return m_Playing; }
    bool IsPaused() const override { return m_Paused; }
    bool IsLooped() const override { return m_Looped; }
    bool SetLooped(bool looped) override
    {
        m_Looped = looped;
        return true;
    }
    int GetFrameCount() const override { return m_FrameCount; }
    int GetCurrentFrame() const override { return m_Frame; }
    // Clamped to the animation's frames, as images do.
    bool SetFrame(int frame) override
    {
        m_Frame = std::clamp(frame, 0, std::max(m_FrameCount - 1, 0));
        return true;
    }
    bool HasLooped() const override { return m_ReportsLoop; }
    bool HasEnded() const override { return m_ReportsEnd; }
    float GetFrameTime(int frame) const override { return 0.1f * static_cast<float>(frame); }
    int GetFrameAtTime(float seconds) const override { return static_cast<int>(seconds * 10.0f + 0.001f); }
    void SetAnimationDuration(float seconds) override { m_Duration = seconds; }
    int GetAnimationKind() const override { return 1; }
    void SetElementFlag(bool) override {}
    bool GetElementFlag() const override { return false; }

    int m_FrameCount = 10;
    // What the image reports to the panel's next update.
    bool m_ReportsLoop = false;
    bool m_ReportsEnd = false;
    float m_TextureWidth = 256.0f;
    float m_TextureHeight = 128.0f;
    float m_Duration = 0.0f;
    // The last texture rectangle (left, top, right, bottom) and repetition.
    std::array<float, 4> m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_Repeated = false;

private:
    std::string m_Name;
    vec2 m_Size;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Looped = false;
    int m_Frame = 0;
};

// A wide image that keeps its size and visible part for the caller to check.
class CFakeWideImage final : public CGfxObject2D, public IGfxWideImage2D
{
public:
    OX_GFX_FORWARD_OBJECT2D
    OX_GFX_BASE_AND_OTHER_KINDS
    OX_GFX_NOT_KIND(AsText2D, CGfxText2D)
    OX_GFX_NOT_KIND(AsImage2D, CGfxImage2D)
    OX_GFX_NOT_KIND(AsWideImage2D, CGfxWideImage2D)

    const std::string& GetImageName() const override { return m_Name; }
    bool SetImageName(const std::string& name) override
    {
        m_Name = name;
        return true;
    }
    bool SetTextureRect(float left, float top, float right, float bottom) override
    {
        m_Rect = {left, top, right, bottom};
        return true;
    }
    float GetTextureWidth() const override { return m_TextureWidth; }
    float GetTextureHeight() const override { return m_TextureHeight; }
    float GetWidth() const override { return m_Size.x; }
    float GetHeight() const override { return m_Size.y; }
    bool SetSize(float width, float height) override
    {
        m_Size = vec2{width, height};
        return true;
    }
    float TranslationX() const { return GetTransform() ? GetTransform()->m[12] : 0.0f; }

    float m_TextureWidth = 0.0f;
    float m_TextureHeight = 0.0f;
    vec2 m_Size;
    std::array<float, 4> m_Rect{};

private:
    std::string m_Name;
};

// A 32-bit image of the size with every pixel fully transparent (alpha is
// each pixel's first byte).
inline SImageData TransparentImage(int32_t width, int32_t height)
{
    SImageData image;
    image.m_Width = width;
    image.m_Height = height;
    image.m_DataSize = static_cast<uint32_t>(width * height * 4);
    image.m_Pixels.assign(image.m_DataSize, 0);
    return image;
}
} // namespace ox::test
