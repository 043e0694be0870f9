#include "LowLevel/Null/NullResources.h"

#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/TextureLoader.h"

#include "Utilities/Log.h"

#include <cstring>
#include <new>

namespace ox
{
namespace
{
// The internal format a null texture keeps for a pixel format; false for
// formats without one.
bool NullInternalFormat(uint32_t pixelFormat, uint32_t& internalFormat)
{
    switch (pixelFormat)
    {
    case PF_A_8:
    case PF_I_8:
    case PF_IA_88:
        internalFormat = IF_A8;
        return true;
    case PF_R_8:
        internalFormat = IF_L8;
        return true;
    case PF_RGB_565:
    case PF_RGB_555:
    case PF_RGB_888:
    case PF_RGBA_4444:
    case PF_RGBA_5551:
    case PF_RGBA_8888:
    case PF_ARGB_8888:
        internalFormat = IF_A8R8G8B8;
        return true;
    case PF_DXT1:
        internalFormat = IF_DXT1;
        return true;
    case PF_DXT3:
        internalFormat = IF_DXT3;
        return true;
    case PF_DXT5:
        internalFormat = IF_DXT5;
        return true;
    case PF_PVRTC_2_RGB:
        internalFormat = IF_PVRTC2_RGB;
        return true;
    case PF_PVRTC_2_RGBA:
        internalFormat = IF_PVRTC2_RGBA;
        return true;
    case PF_PVRTC_4_RGB:
        internalFormat = IF_PVRTC4_RGB;
        return true;
    case PF_PVRTC_4_RGBA:
        internalFormat = IF_PVRTC4_RGBA;
        return true;
    case PF_ETC1_RGB8:
        internalFormat = IF_ETC1;
        return true;
    }
    return false;
}

std::unique_ptr<uint8_t[]> AllocateZeroed(uint64_t size)
{
    if (size == 0 || size > UINT32_MAX)
        return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(size)]());
}
} // namespace

// --- Textures ---------------------------------------------------------------

cNullTexture::~cNullTexture()
{
    Free();
}

void cNullTexture::Free()
{
    if (m_LockBuffer)
        Unlock();
    if (m_Loaded)
        if (cNullRenderer* renderer = NullBackEnd::GetActiveRenderer())
            renderer->OnTextureDataChange(this, true);
    m_Managed = true;
    m_Loaded = false;
    m_Stackable = false;
    m_DataSize = 0;
}

bool cNullTexture::Load(TextureLoader& loader)
{
    if (!loader.HasDataSource() || loader.GetImageWidth() == 0 || loader.GetImageHeight() == 0)
        return false;
    cNullRenderer* renderer = NullBackEnd::GetActiveRenderer();
    if (!renderer)
        return false;
    if (m_Loaded)
    {
        OX_ASSERT(m_Loaded == false);
        return false;
    }
    const uint32_t format = loader.GetDestinationFormat();
    uint32_t internalFormat = 0;
    if (!NullInternalFormat(format, internalFormat))
    {
        OX_LOG_ERROR("cNullTexture::Load", 0,
                     "Error during load of texture '%s' - Format '%s' is unsupported",
                     loader.GetName().c_str(), GetPixelFormatName(format));
        return false;
    }
    const sTextureLevel& level = loader.GetLevel();
    m_Width = uint16_t(level.m_DstWidth);
    m_Height = uint16_t(level.m_DstHeight);
    m_DataSize = level.m_DstSize;
    m_DataFormat = format;
    m_InternalFormat = internalFormat;
    m_Managed = true;
    m_Loaded = true;
    renderer->OnTextureDataChange(this, false);
    return true;
}

void* cNullTexture::Lock(uint16_t* pitch)
{
    cNullRenderer* renderer = NullBackEnd::GetActiveRenderer();
    if (!renderer || !m_Loaded || m_LockBuffer || m_RenderTarget || GetBytesPerPixel(m_DataFormat) != 4)
        return nullptr;
    m_LockBuffer = renderer->AllocBlob(int(uint32_t(m_Width) * m_Height * 4), 32);
    if (m_LockBuffer && pitch)
        *pitch = uint16_t(uint32_t(m_Width) * 4);
    return m_LockBuffer;
}

bool cNullTexture::Unlock()
{
    cNullRenderer* renderer = NullBackEnd::GetActiveRenderer();
    if (!renderer)
        return false;
    if (m_LockBuffer)
        renderer->FreeBlob(m_LockBuffer);
    m_LockBuffer = nullptr;
    return true;
}

bool cNullTexture::CreateRenderTarget(uint32_t width, uint32_t height)
{
    Free();
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    m_Managed = false;
    m_InternalFormat = IF_A8R8G8B8;
    m_DataSize = width * height * 4;
    m_DataFormat = PF_ARGB_8888;
    return true;
}

bool cNullTexture::UpdateData(const void* pixels, uint32_t, uint32_t)
{
    return pixels && m_Loaded && !m_LockBuffer && !m_RenderTarget && GetBytesPerPixel(m_DataFormat) == 4;
}

// --- Index buffers ----------------------------------------------------------

bool cNullIndexBuffer::Create(int count, bool is32Bit)
{
    if (!NullBackEnd::GetActiveRenderer() || m_Data || m_Count || count < 0)
        return false;
    m_IndexWidth = is32Bit ? 4 : 2;
    m_Data = AllocateZeroed(uint64_t(count) * m_IndexWidth);
    if (count > 0 && !m_Data)
        return false;
    m_Count = uint32_t(count);
    return true;
}

void cNullIndexBuffer::Free()
{
    m_Data.reset();
    m_Count = 0;
}

uint8_t* cNullIndexBuffer::Address(uint32_t width, uint32_t first, uint32_t count)
{
    if (m_IndexWidth != width || !m_Data || uint64_t(first) + count > m_Count)
        return nullptr;
    return m_Data.get() + size_t(first) * width;
}

uint16_t* cNullIndexBuffer::Lock16(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint16_t*>(Address(2, first, count));
}

uint32_t* cNullIndexBuffer::Lock32(uint32_t first, uint32_t count)
{
    return reinterpret_cast<uint32_t*>(Address(4, first, count));
}

bool cNullIndexBuffer::Write16(uint32_t first, uint32_t count, const uint16_t* data)
{
    uint8_t* target = Address(2, first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, size_t(count) * 2);
    return true;
}

bool cNullIndexBuffer::Write32(uint32_t first, uint32_t count, const uint32_t* data)
{
    uint8_t* target = Address(4, first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, size_t(count) * 4);
    return true;
}

// --- Vertex buffers ---------------------------------------------------------

bool cNullVertexBuffer::Create(std::shared_ptr<cVertexDef> definition, int count)
{
    if (!definition || !NullBackEnd::GetActiveRenderer() || m_VertexCount || count < 0)
        return false;
    const uint64_t size = uint64_t(count) * definition->GetStride();
    if (size > UINT32_MAX)
        return false;
    m_Data = AllocateZeroed(size);
    if (size > 0 && !m_Data)
        return false;
    m_Definition = std::move(definition);
    m_VertexCount = uint32_t(count);
    m_DataSize = uint32_t(size);
    return true;
}

void cNullVertexBuffer::Free()
{
    m_VertexCount = 0;
    m_Data.reset();
    m_DataSize = 0;
}

void* cNullVertexBuffer::Lock(uint32_t firstVertex, uint32_t vertexCount)
{
    if (!m_Data || uint64_t(firstVertex) + vertexCount > m_VertexCount)
        return nullptr;
    return m_Data.get() + size_t(firstVertex) * GetStride();
}

bool cNullVertexBuffer::Write(uint32_t firstVertex, uint32_t vertexCount, const void* data)
{
    void* target = Lock(firstVertex, vertexCount);
    if (!target || !data)
        return false;
    std::memcpy(target, data, size_t(vertexCount) * GetStride());
    return true;
}

// --- Render targets ---------------------------------------------------------

bool cNullRenderWindow::Create()
{
    return NullBackEnd::GetActiveRenderer() != nullptr;
}

void cNullRenderWindow::SetSize(uint32_t width, uint32_t height)
{
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
}

bool cNullRenderWindow::Resize(uint32_t width, uint32_t height)
{
    if (!NullBackEnd::GetActiveRenderer() || width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    if (width == m_Width && height == m_Height)
        return true;
    Free();
    SetSize(width, height);
    return Create();
}

cNullRenderTexture::~cNullRenderTexture()
{
    if (m_ColorTexture)
        m_ColorTexture->Free();
    m_ColorTexture.reset();
}

void cNullRenderTexture::Free()
{
    if (m_ColorTexture)
        m_ColorTexture->Free();
}

bool cNullRenderTexture::Create(uint32_t width, uint32_t height, std::shared_ptr<cNullTexture> texture)
{
    if (!NullBackEnd::GetActiveRenderer() || !texture)
        return false;
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    m_ColorTexture = std::move(texture);
    return Recreate();
}

bool cNullRenderTexture::Recreate()
{
    if (!m_ColorTexture)
        return false;
    m_ColorTexture->Free();
    if (!m_ColorTexture->CreateRenderTarget(m_Width, m_Height))
    {
        Free();
        return false;
    }
    m_Width = uint16_t(m_ColorTexture->GetWidth());
    m_Height = uint16_t(m_ColorTexture->GetHeight());
    return true;
}

bool cNullRenderTexture::Resize(uint32_t width, uint32_t height)
{
    if (!NullBackEnd::GetActiveRenderer() || !m_ColorTexture || width == 0 || height == 0 || width > 0xFFFF ||
        height > 0xFFFF)
        return false;
    if (width == m_Width && height == m_Height)
        return true;
    Free();
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    return Recreate();
}
} // namespace ox
