#pragma once

// The glyph data of one font file at one generation size and outline: the
// font information with its pages, the page textures while captured, and the
// characters it was asked to hold. Fonts that differ only in display size
// share one instance, found by its id.

#include "Helpers/FontInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IFontInfo;
class IRenderer;
class cTexture;
class CGfxImage;
struct SGfxFontDescription;

class CGfxFontInstance
{
public:
    static std::shared_ptr<CGfxFontInstance> Create();
    virtual ~CGfxFontInstance();

    // Baked data when it exists, else the TrueType file; false when neither
    // gives glyphs, or when the instance is loaded already.
    bool Load(const SGfxFontDescription& description, const CharacterSet& characters);
    const std::string& GetFontName() const { return m_fontName; }
    // The textures exist while a handle lives; empty when they cannot be made.
    std::shared_ptr<CGfxFontInstance> Capture();
    bool AddCharacters(const CharacterSet& characters);
    bool CreateFontTexture(IRenderer* renderer);
    bool GenerateTextureAtlases();
    bool LoadBakedFontData(const std::string& id);
    void SyncTextures();
    void ReleaseTextures();
    void SetupMissingGlyph();

    // The record of a code, or the box when the font lacks it; never null.
    const CharacterMetric* GetCharacter(uint32_t code) const
    {
        // Font information is always a CFontInfo: the final class looks up inline.
        const CharacterMetric* found =
            m_fontInfo ? static_cast<CFontInfo&>(*m_fontInfo).GetCharacter(code) : nullptr;
        return found ? found : &m_missingGlyph;
    }
    bool HasCharacter(uint32_t code) const;
    uint32_t GetCharacterFlags(const CharacterMetric& character) const;
    int16_t GetAscender() const;
    int16_t GetDescender() const;
    int16_t GetLineHeight() const;
    int16_t GetMaxTop() const;
    int16_t GetMinBottom() const;
    int32_t GetTexturePageCount() const;
    // The page equal to the texture count is the box.
    std::shared_ptr<cTexture> GetTexture(int32_t page) const;
    std::shared_ptr<cTexture> GetAlphaTexture(int32_t page) const;
    bool HasAlphaTexture(int32_t page) const;
    int32_t GetTextureGeneration() const { return m_generation; }
    void BumpGeneration();
    CharacterSet CopyCharacters() const { return m_characters; }
    const std::shared_ptr<IFontInfo>& GetFontInfo() const { return m_fontInfo; }

    int32_t m_useCount = 0;

private:
    CGfxFontInstance() = default;
    // Runs SyncTextures now on the main thread, else posts it there.
    void SyncTexturesOnMainThread();
    void ApplyOverrides();
    // The texture of a baked page: its image's, a loaded one, or the file's.
    std::shared_ptr<cTexture> FindBakedTexture(IRenderer& renderer, const std::string& name,
                                               std::shared_ptr<CGfxImage>& image) const;

    std::weak_ptr<CGfxFontInstance> m_self;
    std::string m_fontName;
    std::shared_ptr<IFontInfo> m_fontInfo;
    std::vector<std::shared_ptr<cTexture>> m_textures;
    std::vector<std::shared_ptr<CGfxImage>> m_pageImages;
    std::shared_ptr<cTexture> m_missingGlyphTexture;
    CharacterMetric m_missingGlyph;
    std::weak_ptr<CGfxFontInstance> m_capture;
    CharacterSet m_characters;
    int32_t m_generation = 0;
};
} // namespace ox
