#include "Helpers/FontTextureLayout.h"

#include "Helpers/FontInfo.h"
#include "Utilities/Log.h"

#include <utility>

namespace ox
{
namespace
{
// A size from a file may be anything a float holds.
int WholePixels(float size)
{
    if (!(size > -1e9f && size < 1e9f))
        return 0;
    return static_cast<int>(size);
}
} // namespace

CFontTextureLayout::CFontTextureLayout(int32_t width, int32_t height, int32_t bytesPerPixel)
    : m_Image(width, height, bytesPerPixel), m_InvWidth(width != 0 ? 1.0f / static_cast<float>(width) : 0.0f),
      m_InvHeight(height != 0 ? 1.0f / static_cast<float>(height) : 0.0f)
{
}

bool CFontTextureLayout::SetName(const std::string& name)
{
    if (IsBaked())
        return false;
    m_Name = name;
    return true;
}

void CFontTextureLayout::TakeImageData(CTextureImageData& target)
{
    target.m_BytesPerPixel = m_Image.m_BytesPerPixel;
    target.m_Width = m_Image.m_Width;
    target.m_Height = m_Image.m_Height;
    target.m_Pitch = m_Image.m_Pitch;
    target.m_Data = std::move(m_Image.m_Data);
    m_Image.m_Data = {};
}

bool CFontTextureLayout::AddCharacterMetric(CharacterMetric* character, bool keepTexCoords)
{
    if (!character)
        return false;
    const CFontInfo* font = character->handle ? character->handle->owner : nullptr;
    if (font && font->GetBytesPerPixel() != GetBytesPerPixel())
        return false;

    const int x = character->x;
    const int y = character->y;
    const int width = character->width;
    const int height = character->height;
    if (x >= 0 && y >= 0 && x + width <= GetWidth() && y + height <= GetHeight())
    {
        if (!keepTexCoords)
        {
            const float uMin = static_cast<float>(x) * m_InvWidth;
            const float vMin = static_cast<float>(y) * m_InvHeight;
            const float uMax = static_cast<float>(x + width) * m_InvWidth;
            const float vMax = static_cast<float>(y + height) * m_InvHeight;
            const float uv[8] = {uMin, vMin, uMax, vMin, uMax, vMax, uMin, vMax};
            std::copy(uv, uv + 8, character->uv);
        }
        m_Characters.push_back(character);
        return true;
    }

    OX_LOG_ERROR(
        "ox::CFontTextureLayout::AddCharacterMetric", 0,
        "Character %d from font %s %d px is placed out of atlas bounds ! Rect [%d:%d,%d:%d] , Dims: %dx%d",
        static_cast<int>(character->code), font ? font->GetName().c_str() : "",
        font ? WholePixels(font->GetSize()) : 0, x, y, width, height, GetWidth(), GetHeight());
    character->x = -1;
    character->y = -1;
    character->width = 0;
    character->height = 0;
    std::fill(character->uv, character->uv + 8, 0.0f);
    return false;
}
} // namespace ox
