#pragma once

// A named font as drawables and labels see it: metrics in display pixels,
// the shadow, and measuring and extending the characters of UTF-8 texts.

#include "Helpers/FontRecords.h"
#include "Interfaces/Resources/IGfxResource.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <string>

namespace ox
{
class IGfxFont : public IGfxResource
{
public:
    virtual float GetSize() const = 0;
    virtual float GetGenSize() const = 0;
    virtual int16_t GetAscender() const = 0;
    virtual int16_t GetDescender() const = 0;
    virtual int16_t GetBaselineOffset() const = 0;
    virtual int16_t GetCharacterWidthOffset() const = 0;
    virtual int16_t GetLineHeight() const = 0;
    virtual int16_t GetTextHeight() const = 0;
    virtual int16_t GetMaxTop() const = 0;
    virtual int16_t GetMinBottom() const = 0;
    virtual int16_t GetMaxHeight() const = 0;
    virtual bool HasShadow() const = 0;
    virtual vec2 GetShadowOffset() const = 0;
    virtual color GetShadowColor() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual bool HasCharacters(const std::string& text) const = 0;
    virtual void CollectMissingCharacters(const std::string& text, CharacterSet& characters) const = 0;
    virtual bool CreateMissingCharacters(const CharacterSet& characters) = 0;
    virtual bool CanRenderCharacter(uint32_t code) const = 0;
    // Per code point of the first utf8Count: its pen position and extent.
    virtual void MeasureGlyphs(const std::string& text, uint32_t utf8Count, float* positions,
                               float* widths) const = 0;
    // Per byte of the first count bytes: its code point's position and extent.
    virtual void MeasureGlyphsRaw(const std::string& text, uint32_t count, float* positions,
                                  float* widths) const = 0;
    virtual float MeasureText(const std::string& text, float* top, float* bottom) const = 0;
    virtual float MeasureText(uint32_t utf8Count, const std::string& text, float* top,
                              float* bottom) const = 0;
    virtual void Reload() = 0;
};
} // namespace ox
