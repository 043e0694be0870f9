#include "LowLevel/Texture.h"

#include "LowLevel/RendererCommon.h"
#include "LowLevel/TextureLoader.h"

#include "IO/IStream.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

namespace ox
{
cTexture::cTexture()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_TEXTURES, 1);
}

cTexture::~cTexture()
{
    cRendererCommon::CountActiveLive(cRendererCommon::LIVE_TEXTURES, -1);
}

void cTexture::GetInfo(std::string& out)
{
    out += Util::Format("Texture '%s' info :\nSize=%dx%d Format=%d ARGB=%s RenderTarget=%s\n", m_Name.c_str(),
                        int(m_Width), int(m_Height), int(m_InternalFormat), IsARGB() ? "yes" : "no",
                        m_RenderTarget ? "yes" : "no");
}

bool cTexture::Create(const sTextureDesc& desc)
{
    cRendererCommon* renderer = GetActiveRendererCommon();
    if (!renderer || desc.m_Width == 0 || desc.m_Height == 0)
        return false;
    if (desc.m_InternalFormat >= IF_DXT1 && !desc.m_Data)
    {
        OX_ASSERT(false);
        OX_LOG_ERROR("cTexture::Create", 0, "Can't create compressed texture without data !");
        return false;
    }
    TextureLoader loader;
    if (!loader.InitLoaderFromCreateArgs(desc, "dynamic texture", renderer->GetSupportedTextureFormats(),
                                         renderer->IsNonPow2Supported()))
        return false;
    Free();
    m_Usage = desc.m_Usage;
    return Load(loader);
}

bool cTexture::Load(const std::shared_ptr<IStream>& stream)
{
    cRendererCommon* renderer = GetActiveRendererCommon();
    if (!renderer || !stream)
        return false;
    if (m_Loaded)
    {
        OX_ASSERT(!m_Loaded);
        return false;
    }
    TextureLoader loader;
    bool loaded = false;
    if (loader.Init(stream, stream->GetName().c_str(), renderer->GetSupportedTextureFormats(),
                    renderer->IsNonPow2Supported()))
        loaded = Load(loader);
    loader.Reset();
    return loaded;
}
} // namespace ox
