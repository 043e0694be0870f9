#pragma once

// The font resource: one named font's display metrics, scaled from the glyph
// data of its shared instance to the display size, its shadow, and the
// measuring of texts. Captured, it holds a capture of the instance, whose
// textures then exist.

#include "Interfaces/GfxFontServices.h"
#include "Interfaces/Resources/GfxResource.h"
#include "Interfaces/Resources/IGfxFont.h"
#include "ResourceManagers/FontInstance.h"

#include <memory>
#include <string>

namespace ox
{
class CGfxFontInstance;
class cTexture;

class CGfxFont final : public CGfxResource, public IGfxFont
{
public:
    static std::shared_ptr<CGfxFont> Create(const std::string& name,
                                            const std::shared_ptr<CGfxFontInstance>& instance,
                                            const SGfxFontDescription& description);
    CGfxFont() = default;
    ~CGfxFont() override;

    const CGfxResource* AsResource() const override { return this; }
    CGfxResource* AsResource() override { return this; }
    const CGfxImage* AsImage() const override { return nullptr; }
    CGfxImage* AsImage() override { return nullptr; }
    const CGfxFont* AsFont() const override { return this; }
    CGfxFont* AsFont() override { return this; }

    // A renderer change restores what was captured only: an uncaptured font
    // must not start holding its instance's pages.
    void Restore() override;
    void OnCapture() override;
    void OnRelease() override;
    void Refresh() override;
    virtual void UpdateMetrics();

    float GetSize() const override { return m_size; }
    float GetGenSize() const override { return m_genSize; }
    int16_t GetAscender() const override { return static_cast<int16_t>(m_ascender - m_baselineOffset); }
    int16_t GetDescender() const override { return static_cast<int16_t>(m_descender + m_baselineOffset); }
    int16_t GetBaselineOffset() const override { return m_baselineOffset; }
    int16_t GetCharacterWidthOffset() const override { return m_charWidthOffset; }
    int16_t GetLineHeight() const override { return m_lineHeight; }
    int16_t GetTextHeight() const override { return static_cast<int16_t>(m_ascender - m_descender); }
    int16_t GetMaxTop() const override { return static_cast<int16_t>(m_maxTop - m_baselineOffset); }
    int16_t GetMinBottom() const override { return static_cast<int16_t>(m_minBottom + m_baselineOffset); }
    int16_t GetMaxHeight() const override { return static_cast<int16_t>(m_maxTop - m_minBottom); }
    bool HasShadow() const override { return m_hasShadow != 0; }
    vec2 GetShadowOffset() const override { return m_shadowOffset; }
    color GetShadowColor() const override { return m_shadowColor; }
    const std::string& GetName() const override { return m_name; }
    bool HasCharacters(const std::string& text) const override;
    void CollectMissingCharacters(const std::string& text, CharacterSet& characters) const override;
    bool CreateMissingCharacters(const CharacterSet& characters) override;
    bool CanRenderCharacter(uint32_t code) const override;
    void MeasureGlyphs(const std::string& text, uint32_t utf8Count, float* positions,
                       float* widths) const override;
    void MeasureGlyphsRaw(const std::string& text, uint32_t count, float* positions,
                          float* widths) const override;
    float MeasureText(const std::string& text, float* top, float* bottom) const override;
    float MeasureText(uint32_t utf8Count, const std::string& text, float* top, float* bottom) const override;
    void Reload() override;

    // Whether the current description differs from what the font holds.
    bool DescriptionChanged() const;
    float GetOutlineSize() const { return m_outlineSize; }

    // For the text drawables (forwarded to the instance).
    const CharacterMetric& GetCharacter(uint32_t code) const { return *m_instance->GetCharacter(code); }
    uint32_t GetCharacterFlags(const CharacterMetric& character) const;
    int32_t GetTexturePageCount() const;
    std::shared_ptr<cTexture> GetTexture(int32_t page) const;
    std::shared_ptr<cTexture> GetAlphaTexture(int32_t page) const;
    bool HasAlphaTexture(int32_t page) const;
    int32_t GetTextureGeneration() const;
    int16_t GetRawAscender() const;
    // The shadow colour as ARGB with its alpha times the colour's, each
    // channel clamped to 0..1.
    uint32_t GetShadowColorArgb(const color& value) const;
    const std::shared_ptr<CGfxFontInstance>& GetInstance() const { return m_instance; }

private:
    // The metrics a description gives over the instance's values.
    struct SMetrics
    {
        int16_t baselineOffset = 0;
        int16_t charWidthOffset = 0;
        int16_t ascender = 0;
        int16_t descender = 0;
        int16_t lineHeight = 0;
        int16_t maxTop = 0;
        int16_t minBottom = 0;
    };
    SMetrics ComputeMetrics(const SGfxFontDescription& description) const;
    void ApplyDescription(const SGfxFontDescription& description);
    float Scale() const;
    float MeasureText(uint32_t utf8Count, const std::string& text, float* top, float* bottom,
                      bool checkCount) const;
    // Advance and extent of one character in display pixels.
    float Advance(const CharacterMetric& glyph) const;
    float Extent(const CharacterMetric& glyph) const;

    std::shared_ptr<CGfxFontInstance> m_instance;
    std::shared_ptr<CGfxFontInstance> m_instanceCapture;
    float m_size = 0.0f;
    float m_outlineSize = 0.0f;
    float m_genSize = 0.0f;
    int16_t m_ascender = 0;
    int16_t m_descender = 0;
    int16_t m_baselineOffset = 0;
    int16_t m_charWidthOffset = 0;
    int16_t m_lineHeight = 0;
    int16_t m_maxTop = 0;
    int16_t m_minBottom = 0;
    uint8_t m_hasShadow = 0;
    vec2 m_shadowOffset{0.0f, 0.0f};
    color m_shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string m_name;
};
} // namespace ox
