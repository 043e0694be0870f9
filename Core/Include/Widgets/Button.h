#pragma once

// A push button with a caption, three images and cursor context texts. Its
// reactions to input are the controls'; here are its declared members.

#include "Widgets/Widget.h"

#include <string>

namespace ox
{
class CButton : public CWidget
{
    OX_RTTI_CLASS(CButton, CWidget)
public:
    // Bits of the bool-fields word.
    enum : uint32_t
    {
        PlaysMechanicsSoundsFlag = 0x800,
        PressedFlag = 0x1000,
    };

    const std::string& GetCaption() const { return m_Caption; }

private:
    std::string m_FontName = "Default";
    std::string m_Caption;
    int m_HorizontalAlign = 2;
    int m_VerticalAlign = 2;
    color m_TextColor{1.0f, 1.0f, 1.0f, 1.0f};
    unsigned char m_AlphaBlendMode = 0;
    color m_ImageColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_TextureUp;
    std::string m_TextureDown;
    std::string m_TextureOver;
    std::string m_CursorContextText;
    color m_CursorContextColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_CursorContextBackground;
    std::string m_Cursor = "Default";
    vec2 m_CaptionOffset;
};
} // namespace ox
