#pragma once

// The renderer's images by lower-case name. A name that does not load maps
// to a placeholder, so later look-ups do not try the file again until the
// entry is purged; textures that exist already (run-time pictures, render
// textures) are bound into placeholders by name.

#include "Interfaces/Resources/GfxImage.h"
#include "ResourceManagers/ResourceManager.h"

#include <memory>
#include <string>

namespace ox
{
class CGfxRenderTexture;

class CGfxImageManager final : public CResourceManager<CGfxImage>
{
public:
    CGfxImageManager();

    void FreeAll() override;
    void RestoreAll() override;
    ResourcePtr Create(const std::string& lowName) override;
    ResourcePtr CreateFallback() override;
    ResourcePtr Find(const std::string& lowName) override;

    // Shows the image's texture under the name: only a placeholder without
    // content takes it. Answers the placeholder, or empty.
    ResourcePtr RegisterImage(const std::string& name, const std::shared_ptr<CGfxImage>& image);
    // Binds the render texture into the placeholder of its name and tells the
    // drawables; false when the name has a real image or the binding failed.
    bool BindRenderTextureByName(const CGfxRenderTexture& renderTexture);
    // Takes the content out of a bound placeholder; false for anything else.
    bool UnbindByName(const std::string& name);
};
} // namespace ox
