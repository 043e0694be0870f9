#pragma once

// A one-line text input. Typing, the caret and drawing are the controls';
// here are its declared members and "Clear".

#include "Widgets/Widget.h"

#include <cstdint>
#include <string>

namespace ox
{
class CEditBox : public CWidget
{
    OX_RTTI_CLASS(CEditBox, CWidget)
public:
    // The characters that may be typed by default.
    static const char* const kDefaultValidCharset;

    // Empties the text.
    virtual void Clear();
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    // Whether the font of "Font Name" can draw the character; false without that font.
    bool IsCharacterSupported(uint32_t codePoint) const;

private:
    float m_MaxWidth = 16.0f;
    std::string m_FontName = "Default";
    std::string m_ValidCharset = kDefaultValidCharset;
    std::string m_InvalidCharset;
    bool m_Active = false;
    bool m_PixelWidth = false;
    int m_HorizontalAlign = 0;
    int m_VerticalAlign = 1;
    bool m_RuntimeFont = false;
    std::string m_Text;
};
} // namespace ox
