// The graphics renderer's smaller services: group masks, images made from
// memory, texture sizes, reading render textures back, display queries and
// the forwarding operations.

#include "Helpers/GfxFile.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/GfxImageDesc.h"
#include "Interfaces/GfxObject.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/GfxImage.h"
#include "LowLevel/OstraTexture.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/Texture.h"
#include "ResourceManagers/ImageManager.h"
#include "Utilities/MathOps.h"

#include <algorithm>
#include <iterator>

namespace ox
{
uint32_t ToInternalFormat(EGfxImageFormat format)
{
    // Indexed by the picture format minus 1.
    static constexpr uint32_t kInternal[] = {IF_A8R8G8B8,   IF_A8,         IF_DXT1,       IF_DXT3,
                                             IF_DXT5,       IF_ETC1,       IF_PVRTC4_RGB, IF_PVRTC4_RGBA,
                                             IF_PVRTC2_RGB, IF_PVRTC2_RGBA};
    const auto index = static_cast<uint32_t>(format) - 1;
    return index < std::size(kInternal) ? kInternal[index] : 17;
}

void CGfxRenderer::SetGroupMask(uint32_t index, uint32_t mask)
{
    if (index < 2)
        m_GroupMasks[index] = mask;
}

void CGfxRenderer::AddGroupMaskBits(uint32_t index, uint32_t bits)
{
    if (index < 2)
        m_GroupMasks[index] |= bits;
}

void CGfxRenderer::RemoveGroupMaskBits(uint32_t index, uint32_t bits)
{
    if (index < 2)
        m_GroupMasks[index] &= ~bits;
}

uint32_t CGfxRenderer::GetGroupMask(uint32_t index) const
{
    return index < 2 ? m_GroupMasks[index] : 0;
}

std::shared_ptr<IGfxImage> CGfxRenderer::CreateImage(const std::string& name, const SGfxImageDesc& desc)
{
    if (!m_ImageManager || !m_RenderSystem)
        return nullptr;
    sTextureDesc texture;
    texture.m_Data = desc.m_Data;
    texture.m_DataSize = desc.m_DataSize;
    texture.m_InternalFormat = ToInternalFormat(desc.m_Format);
    texture.m_Usage = 2;
    texture.m_Width = desc.m_Width;
    texture.m_Height = desc.m_Height;
    const std::shared_ptr<cTexture> made = m_RenderSystem->CreateTexture(texture);
    if (!made)
        return nullptr;
    return RegisterImage(name, CGfxImage::CreateFromTexture(made, desc.m_Width, desc.m_Height));
}

std::shared_ptr<IGfxImage> CGfxRenderer::CreateImageFromPixels(const std::string& name,
                                                               const uint32_t* pixels, uint32_t width,
                                                               uint32_t height)
{
    SGfxImageDesc desc;
    desc.m_Data = pixels;
    // Wider than the 32-bit size field: no texture.
    const uint64_t size = uint64_t{width} * height * 4;
    if (size > UINT32_MAX)
        return nullptr;
    desc.m_DataSize = static_cast<uint32_t>(size);
    desc.m_Format = EGfxImageFormat::A8R8G8B8;
    desc.m_Width = width;
    desc.m_Height = height;
    return CreateImage(name, desc);
}

bool CGfxRenderer::GetTextureSize(const std::string& name, int& width, int& height)
{
    if (!m_SizeProbe)
        m_SizeProbe = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!m_SizeProbe)
        return false;
    m_SizeProbe->SetImageName(name);
    width = RoundToInt(m_SizeProbe->GetTextureWidth());
    height = RoundToInt(m_SizeProbe->GetTextureHeight());
    return width != 0 && height != 0;
}

bool CGfxRenderer::ReadTargetPixels(const std::shared_ptr<IGfxRenderTarget>& target, int& width, int& height,
                                    std::vector<uint32_t>& pixels)
{
    const CGfxRenderTexture* texture = target ? target->AsRenderTexture() : nullptr;
    const std::shared_ptr<cRenderTarget> lowLevel = texture ? texture->GetLowLevelTarget() : nullptr;
    if (!lowLevel)
        return false;
    width = static_cast<uint16_t>(lowLevel->GetWidth());
    height = static_cast<uint16_t>(lowLevel->GetHeight());
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return lowLevel->ReadPixels(pixels.data(), static_cast<uint32_t>(pixels.size() * sizeof(uint32_t)));
}

uint32_t CGfxRenderer::GetUsedTextureMemory()
{
    return m_RenderSystem
               ? static_cast<uint32_t>(m_RenderSystem->GetRenderStatistics().m_TexturesStats.m_UsedMemory)
               : 0;
}

void CGfxRenderer::PaintGrabbedFrame()
{
    if (m_RenderSystem)
        m_RenderSystem->PaintGrabbedFrame();
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::GetScreenTarget() const
{
    return std::dynamic_pointer_cast<IGfxRenderWindow>(m_ScreenTarget.lock());
}

void CGfxRenderer::ResizeMainWindow(int width, int height)
{
    if (m_MainWindow)
        m_MainWindow->Resize(static_cast<uint32_t>(std::max(width, 0)),
                             static_cast<uint32_t>(std::max(height, 0)));
}

bool CGfxRenderer::GetFullScreenResolution(int& width, int& height)
{
    const std::shared_ptr<cRenderTarget> screen =
        m_FullScreen && m_RenderSystem ? m_RenderSystem->GetDefaultRenderTarget() : nullptr;
    if (!screen)
        return false;
    width = static_cast<uint16_t>(screen->GetWidth());
    height = static_cast<uint16_t>(screen->GetHeight());
    return true;
}

bool CGfxRenderer::GetDisplayModes(std::vector<sDisplayMode>& modes)
{
    return m_RenderSystem && m_RenderSystem->GetDisplayModes(modes);
}

bool CGfxRenderer::SetFrontEndFlag(bool flag)
{
    const bool previous = m_FrontEndFlag;
    m_FrontEndFlag = flag;
    return previous;
}

void CGfxRenderer::SetGlDebugLevel(int level)
{
    IRenderer::SetGlErrorHandlingLevel(level);
}

bool CGfxRenderer::ConvertToStex(const std::string& source, bool compress, std::vector<uint8_t>& output)
{
    const std::shared_ptr<IStream> stream = GfxOpenFile(source.c_str(), false);
    return stream && ox::ConvertToStex(stream, compress ? 1u : 0u, output);
}

bool CGfxRenderer::ReservedQuery(int a, int b)
{
    return m_RenderSystem && m_RenderSystem->ReservedQuery(a, b);
}

void CGfxRenderer::ReservedHookA()
{
    if (m_RenderSystem)
        m_RenderSystem->ReservedHookA();
}

void CGfxRenderer::ReservedHookB()
{
    if (m_RenderSystem)
        m_RenderSystem->ReservedHookB();
}
} // namespace ox
