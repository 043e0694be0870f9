#pragma once

// One line of UTF-8 text drawn with a font of the renderer, with optional
// per-character colour runs, an outline colour and pixel snapping.

#include "Interfaces/2D/IGfxObject2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IGfxFont;

struct SGfxColorRun
{
    uint32_t m_Start = 0; // first character (not byte) coloured
    uint32_t m_Color = 0xFFFFFFFFu;
    // Bit 0: the colour is used as it is, not multiplied by the drawable's.
    uint8_t m_Flags = 0;
};

// Runs ordered by start.
struct SGfxColorRunList
{
    std::vector<SGfxColorRun> m_Runs;
};

class IGfxText2D : public IGfxObject2D
{
public:
    virtual const std::string& GetText() const = 0;
    virtual bool SetText(const std::string& text) = 0;
    virtual const std::string& GetFontName() const = 0;
    virtual bool SetFontName(const std::string& name) = 0;
    virtual bool SetOutlineColor(const color& value) = 0;
    virtual const color& GetOutlineColor() const = 0;
    virtual void SetColorRuns(const std::shared_ptr<SGfxColorRunList>& runs) = 0;
    virtual std::shared_ptr<SGfxColorRunList> GetColorRuns() const = 0;
    virtual float GetTextWidth() = 0;
    virtual float GetFontHeight() const = 0;
    virtual bool SetPixelSnap(bool snap) = 0;
    virtual bool IsPixelSnap() const = 0;
    virtual bool SetHorizontalAlign(int align) = 0;
    virtual bool SetVerticalAlign(int align) = 0;
    virtual int GetHorizontalAlign() const = 0;
    virtual int GetVerticalAlign() const = 0;
    virtual std::shared_ptr<IGfxFont> GetFont() const = 0;
    virtual float GetFontAscender() const = 0;
    virtual float GetFontDescender() const = 0;
    virtual float GetFontExtent() const = 0;
    virtual float GetFontLineHeight() const = 0;
    virtual float GetTextTop() = 0;
    virtual float GetTextBottom() = 0;
    virtual float GetTextHeight() = 0;
};

// Characters between begin and end, judged by their lead bytes; a character
// whose bytes run past the end still counts once.
int CountUtf8Characters(const char* begin, const char* end);
} // namespace ox
