#include "Resources/GfxImage.h"

#include <algorithm>
#include <utility>

namespace ox
{
std::shared_ptr<CGfxImage> CGfxImage::CreateFromTexture(const std::shared_ptr<cTexture>& texture, float width,
                                                        float height)
{
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    return CreateFromAtlas(texture, width, height, whole, false);
}

std::shared_ptr<CGfxImage> CGfxImage::CreateFromAtlas(const std::shared_ptr<cTexture>& page, float width,
                                                      float height, const float rect[4], bool turned)
{
    auto image = std::make_shared<CGfxImage>();
    image->m_Texture = page;
    image->m_Width = width;
    image->m_Height = height;
    std::copy(rect, rect + 4, image->m_Rect);
    image->m_Turned = turned;
    return image;
}

void CGfxImage::MapUV(float& u, float& v) const
{
    if (m_Turned)
        std::swap(u, v);
    u = m_Rect[0] + u * (m_Rect[2] - m_Rect[0]);
    v = m_Rect[1] + v * (m_Rect[3] - m_Rect[1]);
}

void CGfxImage::MapUVs(vec2* uvs, int count) const
{
    for (int i = 0; i < count; ++i)
        MapUV(uvs[i].x, uvs[i].y);
}
} // namespace ox
