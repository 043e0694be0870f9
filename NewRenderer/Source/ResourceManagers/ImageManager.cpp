#include "ResourceManagers/ImageManager.h"

#include "Interfaces/GfxObject.h"
#include "Interfaces/GfxRenderTarget.h"

namespace ox
{
CGfxImageManager::CGfxImageManager()
    : CResourceManager("CResourceManager<class CGfxImage>::~CResourceManager")
{
}

void CGfxImageManager::FreeAll()
{
    ScopedLock lock(GetLock());
    CResourceManager::FreeAll();
}

void CGfxImageManager::RestoreAll()
{
    ScopedLock lock(GetLock());
    CResourceManager::RestoreAll();
}

CGfxImageManager::ResourcePtr CGfxImageManager::Create(const std::string& lowName)
{
    ScopedLock lock(GetLock());
    OX_ASSERT(lowName == ox::Util::ToLower(lowName));
    return CGfxImage::Create(lowName);
}

CGfxImageManager::ResourcePtr CGfxImageManager::CreateFallback()
{
    ScopedLock lock(GetLock());
    return CGfxImage::CreatePlaceholder();
}

CGfxImageManager::ResourcePtr CGfxImageManager::Find(const std::string& lowName)
{
    ScopedLock lock(GetLock());
    OX_ASSERT(lowName == ox::Util::ToLower(lowName));
    return FindLow(lowName);
}

CGfxImageManager::ResourcePtr CGfxImageManager::RegisterImage(const std::string& name,
                                                              const std::shared_ptr<CGfxImage>& image)
{
    ScopedLock lock(GetLock());
    const std::string lowName = Util::ToLower(name);
    if (name.empty() || IsReservedResourceName(lowName) || !image)
        return nullptr;
    ResourcePtr found = FindLow(lowName);
    if (!found)
    {
        found = CreateFallback();
        Store(lowName, found);
    }
    if (found->IsPlaceholder() && !found->HasContent() &&
        found->BindTexture(image->GetTexture(), image->GetWidth(), image->GetHeight()))
        return found;
    return nullptr;
}

bool CGfxImageManager::BindRenderTextureByName(const CGfxRenderTexture& renderTexture)
{
    ScopedLock lock(GetLock());
    // A render texture is no file: its name gets a placeholder to bind to,
    // never a load from disk (which would only report the file missing).
    const std::string lowName = Util::ToLower(renderTexture.GetName());
    if (renderTexture.GetName().empty() || IsReservedResourceName(lowName))
        return false;
    ResourcePtr image = FindLow(lowName);
    if (!image)
    {
        image = CreateFallback();
        if (image)
            Store(lowName, image);
    }
    if (!image || !image->IsPlaceholder() || image->HasContent() || !image->BindRenderTexture(renderTexture))
        return false;
    CGfxObject::NotifyImageChanged(image);
    return true;
}

bool CGfxImageManager::UnbindByName(const std::string& name)
{
    ScopedLock lock(GetLock());
    const ResourcePtr image = Get(name);
    if (!image || !image->IsPlaceholder() || !image->HasContent())
        return false;
    return image->Unbind();
}
} // namespace ox
