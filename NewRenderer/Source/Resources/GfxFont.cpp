#include "Resources/GfxFont.h"

#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

namespace ox
{
CGfxFont::CGfxFont(int advance, int width, int height, const std::shared_ptr<cTexture>& page)
    : m_Page(page), m_Height(height), m_DisplaySize(static_cast<float>(height))
{
    m_Glyph.m_Width = width;
    m_Glyph.m_Height = height;
    m_Glyph.m_Top = height;
    m_Glyph.m_Advance = advance;
    m_Glyph.m_UVs[0] = {0.0f, 0.0f};
    m_Glyph.m_UVs[1] = {1.0f, 0.0f};
    m_Glyph.m_UVs[2] = {1.0f, 1.0f};
    m_Glyph.m_UVs[3] = {0.0f, 1.0f};
}

const SGfxGlyph& CGfxFont::GetGlyph(char32_t) const
{
    return m_Glyph;
}

float CGfxFont::MeasureText(const std::string& text, float& top, float& bottom) const
{
    const float scale = m_DisplaySize / GetGeneratedSize();
    float width = 0.0f;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end)
    {
        const char32_t character = Util::Utf8Decode(cursor, end);
        const bool last = cursor >= end;
        width += last && character != U' ' ? static_cast<float>(m_Glyph.m_Left + m_Glyph.m_Width)
                                           : static_cast<float>(m_Glyph.m_Advance) + m_Spacing;
    }
    top = text.empty() ? 0.0f : static_cast<float>(m_Glyph.m_Top) * scale;
    bottom = text.empty() ? 0.0f : static_cast<float>(m_Glyph.m_Top - m_Glyph.m_Height) * scale;
    return width * scale;
}

void CGfxFont::MeasureGlyphsRaw(const std::string& text, size_t count, float* positions, float* widths) const
{
    if (count > text.size())
    {
        OX_ASSERT(text.size() >= count);
        count = text.size();
    }
    const float scale = m_DisplaySize / GetGeneratedSize();
    const float advance = (static_cast<float>(m_Glyph.m_Advance) + m_Spacing) * scale;
    const float extent = static_cast<float>(m_Glyph.m_Left + m_Glyph.m_Width) * scale;
    float position = 0.0f;
    const char* begin = text.data();
    const char* cursor = begin;
    const char* end = begin + count;
    while (cursor < end)
    {
        const char* start = cursor;
        Util::Utf8Decode(cursor, end);
        for (const char* byte = start; byte < cursor; ++byte)
        {
            if (positions)
                positions[byte - begin] = position;
            if (widths)
                widths[byte - begin] = extent;
        }
        position += advance;
    }
}

void CGfxFont::SetShadow(bool shadow, const vec2& offset, const color& shadowColor)
{
    m_Shadow = shadow;
    m_ShadowOffset = offset;
    m_ShadowColor = shadowColor;
}
} // namespace ox
