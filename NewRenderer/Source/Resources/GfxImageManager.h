#pragma once

// The images by name. Names are looked up in lower case; a name that is not
// known yet is loaded as a texture file through the low-level renderer.

#include <map>
#include <memory>
#include <string>

namespace ox
{
class CGfxImage;
class IRenderer;

class CGfxImageManager
{
public:
    // Empty for an empty name or one that neither is registered nor loads.
    std::shared_ptr<CGfxImage> Get(const std::string& name, IRenderer* renderer);
    // Publishes an image under a name (replacing what it held).
    void RegisterImage(const std::string& name, const std::shared_ptr<CGfxImage>& image);
    void Clear() { m_Images.clear(); }

private:
    std::map<std::string, std::shared_ptr<CGfxImage>> m_Images;
};
} // namespace ox
