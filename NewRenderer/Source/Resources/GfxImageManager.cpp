#include "Resources/GfxImageManager.h"

#include "LowLevel/Renderer.h"
#include "LowLevel/Texture.h"
#include "Resources/GfxImage.h"
#include "Utilities/Utilities.h"

namespace ox
{
std::shared_ptr<CGfxImage> CGfxImageManager::Get(const std::string& name, IRenderer* renderer)
{
    if (name.empty())
        return nullptr;
    const std::string low = Util::ToLowerUtf8(name);
    if (auto found = m_Images.find(low); found != m_Images.end())
        return found->second;
    if (!renderer)
        return nullptr;
    const std::shared_ptr<cTexture> texture = renderer->LoadTexture(name.c_str());
    if (!texture)
        return nullptr;
    auto image = CGfxImage::CreateFromTexture(texture, static_cast<float>(texture->GetWidth()),
                                              static_cast<float>(texture->GetHeight()));
    m_Images[low] = image;
    return image;
}

void CGfxImageManager::RegisterImage(const std::string& name, const std::shared_ptr<CGfxImage>& image)
{
    m_Images[Util::ToLowerUtf8(name)] = image;
}
} // namespace ox
