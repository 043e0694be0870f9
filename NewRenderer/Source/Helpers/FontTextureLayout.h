#pragma once

// One texture page of glyphs: its size and pixel format, the glyph bytes
// once rendered, and the character records placed on it (of one or several
// fonts that share the pixel format).

#include "Helpers/TextureImageData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
struct CharacterMetric;

class IFontTextureLayout
{
public:
    virtual ~IFontTextureLayout() = default;
    virtual const std::string& GetName() const = 0;
    virtual int32_t GetBytesPerPixel() const = 0;
    virtual int32_t GetPitch() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual std::vector<CharacterMetric*>& GetCharacters() = 0;
    virtual bool IsBaked() const = 0;
    // False and no change for a baked page.
    virtual bool SetName(const std::string& name) = 0;
    // Moves the bytes out: the page keeps its size and holds no bytes.
    virtual void TakeImageData(CTextureImageData& target) = 0;
};

class CFontTextureLayout final : public IFontTextureLayout
{
public:
    CFontTextureLayout(int32_t width, int32_t height, int32_t bytesPerPixel);

    const std::string& GetName() const override { return m_Name; }
    int32_t GetBytesPerPixel() const override { return m_Image.m_BytesPerPixel; }
    int32_t GetPitch() const override { return m_Image.m_Pitch; }
    int32_t GetWidth() const override { return m_Image.m_Width; }
    int32_t GetHeight() const override { return m_Image.m_Height; }
    std::vector<CharacterMetric*>& GetCharacters() override { return m_Characters; }
    bool IsBaked() const override { return m_Baked != 0; }
    bool SetName(const std::string& name) override;
    void TakeImageData(CTextureImageData& target) override;

    // Places a record on the page; unless keepTexCoords, its texture
    // coordinates follow from its position. A record outside the page is
    // logged, emptied and refused; one of another pixel format is refused.
    bool AddCharacterMetric(CharacterMetric* character, bool keepTexCoords);
    void SetBaked(bool baked) { m_Baked = baked ? 1 : 0; }
    // The glyph bytes (empty until rendered).
    CTextureImageData& GetImage() { return m_Image; }

private:
    std::string m_Name;
    CTextureImageData m_Image;
    float m_InvWidth = 0.0f;
    float m_InvHeight = 0.0f;
    uint8_t m_Baked = 0;
    std::vector<CharacterMetric*> m_Characters;
};
} // namespace ox
