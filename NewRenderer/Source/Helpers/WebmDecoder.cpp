#include "Helpers/WebmDecoder.h"

#include "FileSystem/GfxFileSystem.h"
#include "Helpers/FramePlanes.h"
#include "IO/IStream.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/Renderer.h"
#include "LowLevel/Texture.h"
#include "Profiler/Profiler.h"
#include "Utilities/Log.h"

#include <libyuv/convert_argb.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ox
{
namespace
{
void CodecError(vpx_codec_ctx_t* codec, const char* message)
{
    const char* detail = vpx_codec_error_detail(codec);
    if (detail)
        OX_LOG_ERROR("CWebmDecoder", 0, "CWebmDecoder error: %s, %s (%s)", message, vpx_codec_error(codec),
                     detail);
    else
        OX_LOG_ERROR("CWebmDecoder", 0, "CWebmDecoder error: %s, %s", message, vpx_codec_error(codec));
}

vpx_codec_iface_t* InterfaceFor(const std::string& codecId)
{
    if (codecId == "V_VP9")
        return vpx_codec_vp9_dx();
    if (codecId == "V_VP8")
        return vpx_codec_vp8_dx();
    return nullptr;
}

// Parses a file's headers and checks that it holds a Segment.
bool HasSegment(MatroskaParser& parser)
{
    if (parser.ParseHeaders() != 0)
        return false;
    int error = 0;
    return parser.FindChild(parser.GetRoot(), Matroska::kIdSegment, error) != nullptr;
}

// Only 8-bit 4:2:0 frames within the playable size are written out.
bool IsPlayable(const vpx_image_t* image)
{
    return image && image->fmt == VPX_IMG_FMT_I420 && image->d_w > 0 && image->d_h > 0 &&
           image->d_w <= CWebmDecoder::kMaxFrameSide && image->d_h <= CWebmDecoder::kMaxFrameSide;
}

// A key frame may announce any size up to 16383 on a side; the codec would
// allocate for it before anything checks the result.
bool FitsFrameSide(vpx_codec_ctx_t* codec, const std::vector<uint8_t>& data, uint64_t size)
{
    vpx_codec_stream_info_t info{};
    info.sz = sizeof(info);
    if (vpx_codec_peek_stream_info(codec->iface, data.data(), unsigned(size), &info) != VPX_CODEC_OK ||
        !info.is_kf || (info.w <= CWebmDecoder::kMaxFrameSide && info.h <= CWebmDecoder::kMaxFrameSide))
        return true;
    OX_LOG_ERROR("CWebmDecoder", 0, "CWebmDecoder error: %s, %s", "Failed to decode frame",
                 "frame larger than the largest playable size");
    return false;
}

bool CopyPlane(ITexture* texture, const vpx_image_t* image, int plane, uint32_t width, uint32_t height)
{
    SLockedTexture locked;
    if (!LockForFrame(*texture, width, height, 1, locked))
        return false;
    const uint8_t* source = image->planes[plane];
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(locked.m_Bits + size_t(y) * locked.m_Pitch, source + ptrdiff_t(y) * image->stride[plane],
                    width);
    CopyFrameEdges(locked, width, height, 1);
    return texture->Unlock();
}
} // namespace

// --- The byte source ------------------------------------------------------

bool CWebmDecoder::MkvReader::Open(const std::string& path)
{
    m_Path = path;
    m_Stream.reset();
    std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
    if (files)
        m_Stream = files->Open(path, false);
    return m_Stream != nullptr;
}

void CWebmDecoder::MkvReader::Close()
{
    m_Stream.reset();
}

int CWebmDecoder::MkvReader::read(uint64_t position, void* buffer, uint32_t length)
{
    // The kernel's streams seek to signed 32-bit offsets.
    constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int32_t>::max());
    if (!m_Stream || !m_Stream->m_Stream || position > kLimit || length > kLimit - position)
        return Matroska::kReadFailed;
    IStream& stream = *m_Stream->m_Stream;
    if (!stream.Seek(int32_t(position), 0))
        return Matroska::kReadFailed;
    return length == 0 || stream.Read(buffer, length) == length ? 0 : Matroska::kReadFailed;
}

// --- The decoder ------------------------------------------------------------

CWebmDecoder::CWebmDecoder()
    : m_Codec(std::make_unique<vpx_codec_ctx_t>()), m_AlphaCodec(std::make_unique<vpx_codec_ctx_t>())
{
}

CWebmDecoder::~CWebmDecoder()
{
    DestroyCodecs();
}

bool CWebmDecoder::GetSize(uint32_t& width, uint32_t& height)
{
    width = m_Width;
    height = m_Height;
    return true;
}

bool CWebmDecoder::GetTextureSize(uint32_t& width, uint32_t& height)
{
    return GetSize(width, height);
}

bool CWebmDecoder::GetFrameCount(int32_t& count)
{
    if (m_Index.empty())
    {
        count = -1;
        return false;
    }
    count = int32_t(std::min<size_t>(m_Index.size(), size_t(std::numeric_limits<int32_t>::max())));
    return true;
}

void CWebmDecoder::CloseFiles()
{
    m_Reader.Close();
    m_AlphaReader.Close();
}

bool CWebmDecoder::ReopenFiles()
{
    // A movie without an alpha companion has no alpha reader to answer for it.
    const bool opened = m_Reader.Open(m_Reader.GetPath());
    if (!m_AlphaFile)
        return opened;
    return m_AlphaReader.Open(m_AlphaReader.GetPath());
}

std::optional<float> CWebmDecoder::QueryFrameRate()
{
    if (m_Index.empty() || m_Track.m_DefaultDuration == 0)
        return std::nullopt;
    return float(1e9 / double(m_Track.m_DefaultDuration));
}

bool CWebmDecoder::DoInitialize(const std::string& path)
{
    if (!m_Reader.Open(path))
        return false;
    m_Parser = std::make_unique<MatroskaParser>(&m_Reader);
    const bool hasSegment = HasSegment(*m_Parser);
    m_Reader.Close();
    if (!hasSegment)
        return false;

    const std::string alphaPath = MakeAlphaCompanionName(path);
    std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
    if (!files || !files->FileExists(alphaPath))
    {
        m_AlphaFile = m_HasAlpha = false;
        return true;
    }
    m_AlphaFile = true;
    if (!m_AlphaReader.Open(alphaPath))
        return false;
    m_AlphaParser = std::make_unique<MatroskaParser>(&m_AlphaReader, m_Parser.get());
    const bool alphaHasSegment = HasSegment(*m_AlphaParser);
    m_AlphaReader.Close();
    if (!alphaHasSegment)
        return false;
    m_HasAlpha = m_AlphaFile;
    return true;
}

void CWebmDecoder::DestroyCodecs()
{
    if (m_CodecReady && vpx_codec_destroy(m_Codec.get()) != VPX_CODEC_OK)
        CodecError(m_Codec.get(), "Failed to destroy codec");
    if (m_AlphaCodecReady && vpx_codec_destroy(m_AlphaCodec.get()) != VPX_CODEC_OK)
        CodecError(m_AlphaCodec.get(), "Failed to destroy codec");
    *m_Codec = vpx_codec_ctx_t{};
    *m_AlphaCodec = vpx_codec_ctx_t{};
    m_CodecReady = m_AlphaCodecReady = false;
    m_Image = m_AlphaImage = nullptr;
}

bool CWebmDecoder::DoLoad()
{
    // A second Load starts from nothing.
    DestroyCodecs();
    m_Index.clear();
    m_AlphaIndex.clear();
    m_CurrentTime = 0.0f;
    m_AlphaInStream = false;

    if (!m_Reader.Open(m_Reader.GetPath()))
        return false;
    m_AlphaParser.reset();
    m_Parser = std::make_unique<MatroskaParser>(&m_Reader);
    if (m_Parser->ParseHeaders() != 0 || LoadVideoTrack(*m_Parser, m_Track, m_Index) != 0)
        return false;
    if (m_Track.m_AlphaMode == 1)
        m_AlphaInStream = m_HasAlpha = true;
    if (m_Track.m_PixelWidth > kMaxFrameSide || m_Track.m_PixelHeight > kMaxFrameSide)
    {
        OX_LOG_ERROR("CWebmDecoder", 0, "Frames of %s are larger than %u pixels on a side",
                     m_Reader.GetPath().c_str(), unsigned(kMaxFrameSide));
        return false;
    }
    m_Width = uint32_t(m_Track.m_PixelWidth);
    m_Height = uint32_t(m_Track.m_PixelHeight);

    vpx_codec_iface_t* iface = InterfaceFor(m_Track.m_CodecID);
    if (!iface)
        return false;
    vpx_codec_dec_cfg_t config{0, m_Width, m_Height};
    if (vpx_codec_dec_init(m_Codec.get(), iface, &config, 0) != VPX_CODEC_OK)
    {
        CodecError(m_Codec.get(), "Failed to initialize decoder");
        return false;
    }
    m_CodecReady = true;
    m_LastIndex = -1;

    vpx_codec_iface_t* alphaIface = iface;
    if (m_AlphaFile)
    {
        const std::string& alphaPath = m_AlphaReader.GetPath();
        m_AlphaReader.Open(alphaPath);
        m_AlphaParser = std::make_unique<MatroskaParser>(&m_AlphaReader, m_Parser.get());
        if (m_AlphaParser->ParseHeaders() != 0)
        {
            OX_LOG_ERROR("CWebmDecoder", 0, "Failed to parse alpha source %s for %s. Ignoring alpha!",
                         alphaPath.c_str(), m_Reader.GetPath().c_str());
            m_AlphaFile = false;
            m_AlphaReader.Close();
        }
        else if (LoadVideoTrack(*m_AlphaParser, m_AlphaTrack, m_AlphaIndex) != 0 ||
                 !(alphaIface = InterfaceFor(m_AlphaTrack.m_CodecID)))
        {
            OX_LOG_ERROR("CWebmDecoder", 0, "Failed to parse alpha source %s. Ignoring alpha!",
                         alphaPath.c_str());
            m_AlphaFile = false;
        }
        else if (m_AlphaTrack.m_PixelWidth != m_Track.m_PixelWidth ||
                 m_AlphaTrack.m_PixelHeight != m_Track.m_PixelHeight)
        {
            OX_LOG_ERROR("CWebmDecoder", 0,
                         "Alpha source %s has other size than color source %s. Ignoring alpha!",
                         alphaPath.c_str(), m_Reader.GetPath().c_str());
            m_AlphaFile = false;
        }
        if (!m_AlphaFile)
        {
            alphaIface = iface;
            m_AlphaIndex.clear();
        }
    }
    m_LastAlphaIndex = -1;

    m_HasAlpha = m_AlphaFile || m_AlphaInStream;
    if (m_HasAlpha)
    {
        vpx_codec_dec_cfg_t alphaConfig{1, m_Width, m_Height};
        if (vpx_codec_dec_init(m_AlphaCodec.get(), alphaIface, &alphaConfig, 0) != VPX_CODEC_OK)
        {
            CodecError(m_AlphaCodec.get(), "Failed to initialize decoder");
            return false;
        }
        m_AlphaCodecReady = true;
    }
    return true;
}

bool CWebmDecoder::ReadRange(MkvReader& reader, uint64_t offset, uint64_t size)
{
    // The reader refuses frames above 32 MiB, so the size fits.
    m_FrameBuffer.resize(size_t(size));
    return reader.read(offset, m_FrameBuffer.data(), uint32_t(size)) == 0;
}

bool CWebmDecoder::DecodeRange(vpx_codec_ctx_t* codec, MkvReader& reader,
                               const std::vector<FrameIndexEntry>& index, int32_t first, int32_t last,
                               bool alphaBlocks, uint64_t targetNs, vpx_image_t*& image,
                               vpx_image_t*& alphaImage)
{
    const long deadline = long(uint32_t(targetNs));
    bool colourDecoded = false;
    bool alphaDecoded = false;
    for (int32_t i = std::max(first, 0); i <= last; ++i)
    {
        const FrameIndexEntry& entry = index[size_t(i)];
        if (entry.m_Frames.empty())
            return false;
        for (const FrameRange& frame : entry.m_Frames)
        {
            if (frame.m_Size == 0)
                continue;
            if (!ReadRange(reader, frame.m_Offset, frame.m_Size))
                return false;
            ++m_DecodeCount;
            if (!FitsFrameSide(codec, m_FrameBuffer, frame.m_Size))
                continue;
            if (vpx_codec_decode(codec, m_FrameBuffer.data(), unsigned(frame.m_Size), nullptr, deadline) !=
                VPX_CODEC_OK)
                CodecError(codec, "Failed to decode frame");
            else
                colourDecoded = true;
        }
        if (alphaBlocks && m_AlphaCodecReady && entry.m_AdditionalSize != 0)
        {
            if (!ReadRange(reader, entry.m_AdditionalOffset, entry.m_AdditionalSize))
                return false;
            ++m_DecodeCount;
            if (!FitsFrameSide(m_AlphaCodec.get(), m_FrameBuffer, entry.m_AdditionalSize))
                continue;
            if (vpx_codec_decode(m_AlphaCodec.get(), m_FrameBuffer.data(), unsigned(entry.m_AdditionalSize),
                                 nullptr, deadline) != VPX_CODEC_OK)
                CodecError(m_AlphaCodec.get(), "Failed to decode alpha frame");
            else
                alphaDecoded = true;
        }
    }
    auto lastFrame = [](vpx_codec_ctx_t* from, vpx_image_t* previous)
    {
        vpx_codec_iter_t iterator = nullptr;
        vpx_image_t* result = previous;
        while (vpx_image_t* next = vpx_codec_get_frame(from, &iterator))
            result = next;
        return result;
    };
    if (colourDecoded)
        image = lastFrame(codec, image);
    // The alpha follows the colour: a new colour frame without an alpha
    // frame has none, and no new colour frame keeps the alpha shown with it.
    if (alphaDecoded)
        alphaImage = lastFrame(m_AlphaCodec.get(), nullptr);
    else if (colourDecoded)
        alphaImage = nullptr;
    return true;
}

bool CWebmDecoder::Update(float time, bool absolute, bool clampAtEnd)
{
    if (!m_Reader.IsOpen() || !m_CodecReady)
        return true;
    float target = absolute ? time : m_CurrentTime + time;
    if (!(target >= 0.0f))
        target = 0.0f;
    if (m_CurrentTime > target)
        Rewind();
    m_CurrentTime = target;
    const double nanoseconds = double(target) * 1e9;
    const uint64_t targetNs =
        nanoseconds >= 1.8e19 ? std::numeric_limits<uint64_t>::max() : uint64_t(nanoseconds);

    auto findEntry = [&](const std::vector<FrameIndexEntry>& index, int32_t& n)
    {
        const auto found =
            std::lower_bound(index.begin(), index.end(), targetNs,
                             [](const FrameIndexEntry& entry, uint64_t t) { return entry.m_Time < t; });
        if (found != index.end())
        {
            n = int32_t(found - index.begin());
            return true;
        }
        if (!clampAtEnd || index.empty())
            return false;
        n = int32_t(index.size() - 1);
        return true;
    };

    int32_t n = 0;
    if (!findEntry(m_Index, n))
        return false;
    if (clampAtEnd && m_LastIndex >= 0)
    {
        // An exact seek decodes from the first entry.
        m_LastIndex = -1;
        if (m_AlphaFile)
            m_LastAlphaIndex = -1;
    }
    vpx_image_t* alphaImage = m_AlphaImage;
    if (!DecodeRange(m_Codec.get(), m_Reader, m_Index, m_LastIndex + 1, n, m_AlphaInStream && !m_AlphaFile,
                     targetNs, m_Image, alphaImage))
        return false;
    if (!m_AlphaFile)
        m_AlphaImage = alphaImage;
    m_LastIndex = std::max(m_LastIndex, n);

    if (m_AlphaFile && m_AlphaCodecReady)
    {
        int32_t alphaN = 0;
        if (!findEntry(m_AlphaIndex, alphaN))
            return false;
        vpx_image_t* unused = nullptr;
        if (!DecodeRange(m_AlphaCodec.get(), m_AlphaReader, m_AlphaIndex, m_LastAlphaIndex + 1, alphaN, false,
                         targetNs, m_AlphaImage, unused))
            return false;
        m_LastAlphaIndex = std::max(m_LastAlphaIndex, alphaN);
    }
    return true;
}

bool CWebmDecoder::RenderStatic(ITexture* texture)
{
    ProfileScope scope("CWebmDecoder::Render Static");
    if (!m_Image || !texture || texture->GetInternalFormat() != IF_A8R8G8B8)
        return false;
    IRenderer* renderer = GetActiveRenderer();
    if (!renderer || !IsPlayable(m_Image))
        return false;
    // The decoded image's own size: a stream may differ from its track header.
    const uint32_t width = m_Image->d_w;
    const uint32_t height = m_Image->d_h;

    SLockedTexture locked;
    {
        ProfileScope lockScope("LockTexture");
        if (!LockForFrame(*texture, width, height, 4, locked))
            return false;
    }
    {
        ProfileScope decodeScope("Decode");
        {
            ProfileScope convertScope("Decode YUV to ARGB texture");
            const bool argb = texture->IsARGB();
            ProfileScope callScope(argb ? "libyuv::I420ToARGB" : "libyuv::I420ToABGR");
            auto convert = argb ? libyuv::I420ToARGB : libyuv::I420ToABGR;
            convert(m_Image->planes[0], m_Image->stride[0], m_Image->planes[1], m_Image->stride[1],
                    m_Image->planes[2], m_Image->stride[2], locked.m_Bits, int(locked.m_Pitch), int(width),
                    int(height));
        }
        if (m_AlphaImage && m_AlphaImage->d_w >= width && m_AlphaImage->d_h >= height)
        {
            ProfileScope alphaScope("Decode Alpha");
            const uint64_t scratchSize = uint64_t(width) * height * 4; // at most 256 MiB
            auto* scratch = static_cast<uint8_t*>(renderer->AllocBlob(int(scratchSize), 32));
            if (scratch)
            {
                {
                    ProfileScope greyScope("libyuv::I400ToARGB");
                    libyuv::I400ToARGB(m_AlphaImage->planes[0], m_AlphaImage->stride[0], scratch,
                                       int(width * 4), int(width), int(height));
                }
                for (uint32_t y = 0; y < height; ++y)
                {
                    const uint8_t* from = scratch + size_t(y) * width * 4;
                    uint8_t* to = locked.m_Bits + size_t(y) * locked.m_Pitch;
                    for (uint32_t x = 0; x < width; ++x)
                        to[x * 4 + 3] = from[x * 4];
                }
                renderer->FreeBlob(scratch);
            }
        }
        CopyFrameEdges(locked, width, height, 4);
    }
    ProfileScope unlockScope("UnlockTexture");
    texture->Unlock();
    return true;
}

bool CWebmDecoder::RenderShader(ITexture* y, ITexture* u, ITexture* v, ITexture* alpha)
{
    ProfileScope scope("CWebmDecoder::Render Shader");
    if (!m_Image || !y || !u || !v || !GetActiveRenderer() || !IsPlayable(m_Image))
        return false;
    for (ITexture* texture : {y, u, v, alpha})
        if (texture && texture->GetInternalFormat() != IF_L8)
            return false;
    const uint32_t width = m_Image->d_w;
    const uint32_t height = m_Image->d_h;
    const uint32_t halfWidth = std::max(width / 2, 1u);
    const uint32_t halfHeight = std::max(height / 2, 1u);
    if (y->GetWidth() < width || y->GetHeight() < height || u->GetWidth() < halfWidth ||
        u->GetHeight() < halfHeight || v->GetWidth() < halfWidth || v->GetHeight() < halfHeight ||
        (alpha && (alpha->GetWidth() < width || alpha->GetHeight() < height)))
        return false;

    bool ok = CopyPlane(y, m_Image, 0, width, height);
    ok = CopyPlane(u, m_Image, 1, halfWidth, halfHeight) && ok;
    ok = CopyPlane(v, m_Image, 2, halfWidth, halfHeight) && ok;
    if (!alpha)
        return ok;
    if (m_AlphaImage && m_AlphaImage->d_w >= width && m_AlphaImage->d_h >= height)
        return CopyPlane(alpha, m_AlphaImage, 0, width, height) && ok;

    SLockedTexture locked;
    if (!LockForFrame(*alpha, width, height, 1, locked))
        return false;
    const uint32_t rows = height + (locked.m_Height > height ? 1 : 0);
    const uint32_t columns = width + (locked.m_Width > width ? 1 : 0);
    for (uint32_t row = 0; row < rows; ++row)
        std::memset(locked.m_Bits + size_t(row) * locked.m_Pitch, 255, columns);
    return alpha->Unlock() && ok;
}

bool CWebmDecoder::Rewind()
{
    m_CurrentTime = 0.0f;
    m_LastIndex = m_LastAlphaIndex = -1;
    return true;
}

bool CWebmDecoder::DoUnload()
{
    m_CurrentTime = 0.0f;
    m_LastIndex = -1;
    m_FrameBuffer = {};
    m_Index = {};
    m_AlphaIndex = {};
    DestroyCodecs();
    m_Reader.Close();
    m_AlphaReader.Close();
    return false;
}
} // namespace ox
