#include "Interfaces/Resources/GfxImage.h"

#include "FileSystem/GfxFileSystem.h"
#include "IO/IStream.h"
#include "Interfaces/GfxRenderTarget.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "LowLevel/OstraTexture.h"
#include "LowLevel/RenderTarget.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/Texture.h"
#include "LowLevel/TextureLoader.h"
#include "Utilities/ImageDecoder.h"
#include "Utilities/Log.h"

#include <cmath>
#include <cstring>

namespace ox
{
namespace
{
// Pixels per metre at 100 dots per inch: a file stored at this density keeps its pixel size.
constexpr double kLogicalPixelsPerMetre = 3937.0078;
constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Uncompressed one-bit BMPs (hit maps among them), which the kernel's reader
// does not take. A header cut short is not one.
bool ProbeOneBitBmp(IStream& stream, uint32_t& width, uint32_t& height)
{
    const uint32_t start = stream.Tell();
    uint8_t header[kBmpFileHeaderSize + kBmpInfoHeaderSize];
    stream.Seek(0, 0);
    const uint32_t read = stream.Read(header, sizeof(header));
    stream.Seek(static_cast<int32_t>(start), 0);
    if (read != sizeof(header))
        return false;
    const uint32_t dataOffset = ReadU32(header + 10);
    const uint32_t infoSize = ReadU32(header + 14);
    const auto headerWidth = static_cast<int32_t>(ReadU32(header + 18));
    const auto headerHeight = static_cast<int32_t>(ReadU32(header + 22));
    if (ReadU16(header) != 0x4D42 || infoSize < kBmpInfoHeaderSize || infoSize == 64 ||
        ReadU32(header + 30) != 0 || ReadU16(header + 26) != 1 || ReadU16(header + 28) != 1 ||
        (dataOffset > kBmpFileHeaderSize + kBmpInfoHeaderSize && dataOffset != 62) || headerWidth < 0)
        return false;
    width = static_cast<uint32_t>(headerWidth);
    // Magnitude without negating INT_MIN.
    height =
        headerHeight < 0 ? 0u - static_cast<uint32_t>(headerHeight) : static_cast<uint32_t>(headerHeight);
    return true;
}

uint32_t ScaleToLogical(uint32_t pixels, int32_t density)
{
    const double logical = static_cast<double>(pixels) * kLogicalPixelsPerMetre / density + 0.5;
    return logical >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(logical);
}

bool FileExists(const std::string& name)
{
    if (name.empty())
        return false;
    const std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
    return files ? files->FileExists(name) : true;
}

// The whole file in a memory stream at its start; empty when it does not open.
std::shared_ptr<IStream> OpenImageFile(const std::string& name)
{
    const std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
    const std::shared_ptr<CGfxStream> stream = files ? files->Open(name, true) : nullptr;
    if (!stream || !stream->m_Stream)
        return nullptr;
    stream->m_Stream->Seek(0, 0);
    return stream->m_Stream;
}

IGfxCore* ImageCore()
{
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetCore() : nullptr;
}
} // namespace

std::shared_ptr<CGfxImage> CGfxImage::Create(const std::string& name)
{
    auto image = MakeOwned<CGfxImage>();
    return image->Init(name) ? image : nullptr;
}

std::shared_ptr<CGfxImage> CGfxImage::CreatePlaceholder()
{
    auto image = MakeOwned<CGfxImage>();
    image->m_isPlaceholder = true;
    image->m_hasContent = false;
    return image;
}

std::shared_ptr<CGfxImage> CGfxImage::CreateFromTexture(const std::shared_ptr<cTexture>& texture,
                                                        uint32_t width, uint32_t height)
{
    auto image = MakeOwned<CGfxImage>();
    return image->BindTexture(texture, width, height) ? image : nullptr;
}

std::string CGfxImage::MakeAlphaName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + "_alpha";
    return name.substr(0, dot) + "_alpha" + name.substr(dot);
}

bool CGfxImage::ProbeHeader(const std::shared_ptr<IStream>& stream, SImageDescriptor& out)
{
    out = SImageDescriptor{};
    if (!stream)
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    bool alphaCompanion = false;
    bool found = false;
    if (GetSTEXSize(stream, width, height))
        found = alphaCompanion = true;
    else if (GetPVRInfo(stream, &width, &height, nullptr, nullptr, nullptr, nullptr))
        found = true;
    else if (GetPKMInfo(stream, &width, &height, nullptr, nullptr, nullptr, nullptr))
        found = alphaCompanion = true;
    else if (ProbeOneBitBmp(*stream, width, height))
        found = true;
    if (found)
    {
        out.m_Width = out.m_PixelWidth = width;
        out.m_Height = out.m_PixelHeight = height;
        out.m_MayHaveAlphaCompanion = alphaCompanion;
        return true;
    }

    const uint32_t start = stream->Tell();
    Util::ImageInfo info;
    const uint8_t* bytes = stream->GetData();
    if (bytes && Util::GetImageInfo(bytes, stream->GetSize(), info) && info.format == Util::IMAGE_FORMAT_JPEG)
    {
        out.m_Width = out.m_PixelWidth = static_cast<uint32_t>(info.width);
        out.m_Height = out.m_PixelHeight = static_cast<uint32_t>(info.height);
        out.m_MayHaveAlphaCompanion = true;
        return true;
    }
    stream->Seek(0, 0);
    const bool known = Util::GetImageInfo(stream, info);
    stream->Seek(static_cast<int32_t>(start), 0);
    if (!known)
        return false;
    out.m_Width = out.m_PixelWidth = static_cast<uint32_t>(info.width);
    out.m_Height = out.m_PixelHeight = static_cast<uint32_t>(info.height);
    if (info.horizontalDensity > 0 && info.verticalDensity > 0)
    {
        out.m_Width = ScaleToLogical(out.m_PixelWidth, info.horizontalDensity);
        out.m_Height = ScaleToLogical(out.m_PixelHeight, info.verticalDensity);
    }
    return true;
}

bool CGfxImage::LookUpAtlas()
{
    IGfxCore* core = ImageCore();
    if (!core)
        return false;
    std::string atlas;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool rotated = false;
    uint32_t width = 0, height = 0, fullWidth = 0, fullHeight = 0;
    if (!core->GetAtlasTextureInfo(m_name, atlas, rect, rotated, width, height, fullWidth, fullHeight))
        return false;
    m_name = atlas;
    std::memcpy(m_texRect, rect, sizeof(m_texRect));
    m_rotated = rotated;
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_width = fullWidth;
    m_height = fullHeight;
    return true;
}

bool CGfxImage::Init(const std::string& name)
{
    if (name.empty())
        return false;
    m_name = name;
    if (LookUpAtlas())
    {
        m_inAtlas = true;
        m_hasAlpha = FileExists(GetAlphaName());
        return true;
    }
    if (!FileExists(m_name))
    {
        OX_LOG_ERROR("CGfxImage::Init", 0, "File '%s' does not exists!", m_name.c_str());
        return false;
    }
    m_inAtlas = false;
    m_width = m_height = m_pixelWidth = m_pixelHeight = 0;
    SImageDescriptor descriptor;
    if (ProbeHeader(OpenImageFile(m_name), descriptor))
    {
        m_width = descriptor.m_Width;
        m_height = descriptor.m_Height;
        m_pixelWidth = descriptor.m_PixelWidth;
        m_pixelHeight = descriptor.m_PixelHeight;
        if (descriptor.m_MayHaveAlphaCompanion)
            m_hasAlpha = FileExists(GetAlphaName());
    }
    if (m_pixelWidth == 0 || m_pixelHeight == 0)
    {
        OX_LOG_ERROR("CGfxImage::Init", 0, "Error loading image descriptor for %s", m_name.c_str());
        return false;
    }
    return true;
}

void CGfxImage::OnCapture()
{
    if (m_wrapsTexture || m_name.empty())
        return;
    IRenderer* renderer = CGfxRenderer::GetActiveRenderSystem();
    if (!renderer)
        return;
    m_texture = renderer->LoadTexture(m_name.c_str());
    if (!m_texture)
    {
        if (m_inAtlas)
            OX_LOG_ERROR("CGfxImage::OnCapture", 0, "Error loading image from atlas %s", m_name.c_str());
        else
            OX_LOG_ERROR("CGfxImage::OnCapture", 0, "Error loading %s", m_name.c_str());
        return;
    }
    if (m_hasAlpha)
        m_alphaTexture = renderer->LoadTexture(GetAlphaName().c_str());
    // A loose texture may be larger than the image (padded to a power of two).
    if (!m_inAtlas)
        SetWholeTextureRect(m_pixelWidth, m_pixelHeight);
}

void CGfxImage::OnRelease()
{
    if (m_wrapsTexture)
        return;
    m_texture.reset();
    m_alphaTexture.reset();
}

void CGfxImage::Free()
{
    m_texture.reset();
    m_alphaTexture.reset();
}

void CGfxImage::SetWholeTextureRect(uint32_t width, uint32_t height)
{
    const uint32_t textureWidth = m_texture->GetWidth();
    const uint32_t textureHeight = m_texture->GetHeight();
    m_texRect[0] = m_texRect[1] = 0.0f;
    m_texRect[2] = textureWidth ? static_cast<float>(width) / static_cast<float>(textureWidth) : 1.0f;
    m_texRect[3] = textureHeight ? static_cast<float>(height) / static_cast<float>(textureHeight) : 1.0f;
}

bool CGfxImage::BindTexture(const std::shared_ptr<cTexture>& texture, uint32_t width, uint32_t height)
{
    if (!texture)
        return false;
    m_width = m_pixelWidth = width;
    m_height = m_pixelHeight = height;
    m_wrapsTexture = true;
    m_inAtlas = false;
    m_texture = texture;
    m_hasContent = true;
    SetWholeTextureRect(width, height);
    return true;
}

bool CGfxImage::BindRenderTexture(const CGfxRenderTexture& renderTexture)
{
    const CGfxRenderTarget& target = renderTexture;
    m_wrapsTexture = true;
    m_inAtlas = false;
    m_width = m_pixelWidth = target.GetWidth();
    m_height = m_pixelHeight = target.GetHeight();
    const std::shared_ptr<cRenderTarget> lowLevel = renderTexture.GetLowLevelTarget();
    m_texture = lowLevel ? lowLevel->GetColorTexture() : nullptr;
    if (!m_texture)
        return false;
    m_hasContent = true;
    SetWholeTextureRect(m_width, m_height);
    return true;
}

bool CGfxImage::Unbind()
{
    m_wrapsTexture = false;
    m_inAtlas = false;
    m_width = m_height = m_pixelWidth = m_pixelHeight = 0;
    m_hasContent = false;
    m_texture.reset();
    m_texRect[0] = m_texRect[1] = 0.0f;
    m_texRect[2] = m_texRect[3] = 1.0f;
    return true;
}

std::shared_ptr<cTexture> CGfxImage::GetTexture() const
{
    if (m_texture)
        return m_texture;
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetPlaceholderTexture() : nullptr;
}

void CGfxImage::TransformTexCoord(vec2& out, const vec2& in) const
{
    const float du = m_texRect[2] - m_texRect[0];
    const float dv = m_texRect[3] - m_texRect[1];
    if (m_rotated)
        out = {m_texRect[0] + (1.0f - in.y) * du, m_texRect[1] + in.x * dv};
    else
        out = {m_texRect[0] + in.x * du, m_texRect[1] + in.y * dv};
}

void CGfxImage::TransformTexCoords(vec2* points, int count) const
{
    for (int i = 0; i < count; ++i)
        TransformTexCoord(points[i], points[i]);
}

matrix3 CGfxImage::GetTexCoordMatrix() const
{
    const float du = m_texRect[2] - m_texRect[0];
    const float dv = m_texRect[3] - m_texRect[1];
    if (m_rotated)
        return matrix3{{0.0f, dv, 0.0f, -du, 0.0f, 0.0f, m_texRect[2], m_texRect[1], 1.0f}};
    return matrix3{{du, 0.0f, 0.0f, 0.0f, dv, 0.0f, m_texRect[0], m_texRect[1], 1.0f}};
}
} // namespace ox
