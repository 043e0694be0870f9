#include "Helpers/OggStreaming.h"

#include "FileSystem/GfxFileSystem.h"
#include "Helpers/FramePlanes.h"
#include "IO/IStream.h"
#include "LowLevel/PixelFormat.h"
#include "LowLevel/Texture.h"
#include "Profiler/Profiler.h"
#include "Utilities/Log.h"
#include "Utilities/SharedLibrary.h"

#include <libyuv/convert_argb.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace ox
{
namespace
{
constexpr uint32_t kReadChunk = 4096;

void LogOggFailure(const std::string& message)
{
    OX_LOG_ERROR("COggDecoder", 3, "%s", message.c_str());
}

// libtheoradec is loaded when the first Ogg movie opens, not linked: the
// distribution's build brings cairo and X11 with it, some twenty shared
// libraries that every process linking the renderer would load at start.
struct STheoraLibrary
{
    decltype(&th_info_init) info_init = nullptr;
    decltype(&th_info_clear) info_clear = nullptr;
    decltype(&th_comment_init) comment_init = nullptr;
    decltype(&th_comment_clear) comment_clear = nullptr;
    decltype(&th_setup_free) setup_free = nullptr;
    decltype(&th_decode_headerin) decode_headerin = nullptr;
    decltype(&th_decode_alloc) decode_alloc = nullptr;
    decltype(&th_decode_free) decode_free = nullptr;
    decltype(&th_decode_ctl) decode_ctl = nullptr;
    decltype(&th_decode_packetin) decode_packetin = nullptr;
    decltype(&th_decode_ycbcr_out) decode_ycbcr_out = nullptr;
    decltype(&th_granule_time) granule_time = nullptr;
};

// Loaded once per process; null (after logging why) when the library or one
// of its functions is missing.
const STheoraLibrary* LoadTheora()
{
    static const STheoraLibrary* const s_theora = []
    {
        static STheoraLibrary theora;
        constexpr const char* kName = "libtheoradec.so.1";
        std::string reason;
        void* library = Util::OpenSharedLibrary(kName, reason);
        if (library == nullptr)
        {
            LogOggFailure(std::string("Can't load ") + kName + ": " + reason);
            return static_cast<const STheoraLibrary*>(nullptr);
        }
        if (!Util::ResolveLibraryFunction(library, "th_info_init", theora.info_init) ||
            !Util::ResolveLibraryFunction(library, "th_info_clear", theora.info_clear) ||
            !Util::ResolveLibraryFunction(library, "th_comment_init", theora.comment_init) ||
            !Util::ResolveLibraryFunction(library, "th_comment_clear", theora.comment_clear) ||
            !Util::ResolveLibraryFunction(library, "th_setup_free", theora.setup_free) ||
            !Util::ResolveLibraryFunction(library, "th_decode_headerin", theora.decode_headerin) ||
            !Util::ResolveLibraryFunction(library, "th_decode_alloc", theora.decode_alloc) ||
            !Util::ResolveLibraryFunction(library, "th_decode_free", theora.decode_free) ||
            !Util::ResolveLibraryFunction(library, "th_decode_ctl", theora.decode_ctl) ||
            !Util::ResolveLibraryFunction(library, "th_decode_packetin", theora.decode_packetin) ||
            !Util::ResolveLibraryFunction(library, "th_decode_ycbcr_out", theora.decode_ycbcr_out) ||
            !Util::ResolveLibraryFunction(library, "th_granule_time", theora.granule_time))
        {
            LogOggFailure(std::string(kName) + " lacks the decoder functions");
            Util::CloseSharedLibrary(library);
            return static_cast<const STheoraLibrary*>(nullptr);
        }
        return static_cast<const STheoraLibrary*>(&theora);
    }();
    return s_theora;
}

// Only after DoInitialize found the library: no decoder exists before.
const STheoraLibrary& Theora()
{
    return *LoadTheora();
}

struct STheoraDecoder
{
    th_info m_Info{};
    th_comment m_Comment{};
    th_setup_info* m_Setup = nullptr;
    th_dec_ctx* m_Context = nullptr;

    STheoraDecoder()
    {
        Theora().info_init(&m_Info);
        Theora().comment_init(&m_Comment);
    }
    STheoraDecoder(const STheoraDecoder&) = delete;
    STheoraDecoder& operator=(const STheoraDecoder&) = delete;
    ~STheoraDecoder()
    {
        Theora().setup_free(m_Setup);
        Theora().decode_free(m_Context);
        Theora().comment_clear(&m_Comment);
        Theora().info_clear(&m_Info);
    }

    // Post-processing off. False when the headers make no decoder.
    bool DoLoad()
    {
        // The headers may claim frames of a million pixels on a side: refuse
        // them before the decoder allocates for them.
        if (m_Info.frame_width > COggDecoder::kMaxFrameSide ||
            m_Info.frame_height > COggDecoder::kMaxFrameSide)
        {
            OX_LOG_ERROR("COggDecoder", 0, "Theora frames of %ux%u are larger than %u pixels on a side",
                         unsigned(m_Info.frame_width), unsigned(m_Info.frame_height),
                         unsigned(COggDecoder::kMaxFrameSide));
            return false;
        }
        m_Context = Theora().decode_alloc(&m_Info, m_Setup);
        if (!m_Context)
        {
            LogOggFailure("ctx == NULL");
            return false;
        }
        int level = 0;
        if (Theora().decode_ctl(m_Context, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level)) != 0)
            LogOggFailure("th_decode_ctl failed");
        level = 0;
        if (Theora().decode_ctl(m_Context, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level)) != 0)
            LogOggFailure("th_decode_ctl failed");
        return true;
    }
};

struct COggStream
{
    static constexpr int kNoTheoraHeader = 2;
    static constexpr int kTheora = 1;

    int32_t m_Serial = -1;
    ogg_stream_state m_State{};
    bool m_StateReady = false;
    int m_Kind = kNoTheoraHeader;
    int m_Active = 1;
    std::shared_ptr<STheoraDecoder> m_Decoder;

    COggStream() = default;
    COggStream(const COggStream&) = delete;
    COggStream& operator=(const COggStream&) = delete;
    ~COggStream()
    {
        if (m_StateReady)
            ogg_stream_clear(&m_State);
    }

    STheoraDecoder& Decoder()
    {
        if (!m_Decoder)
            m_Decoder = std::make_shared<STheoraDecoder>();
        return *m_Decoder;
    }
};
} // namespace

// One Ogg file (the movie or its alpha companion) and its decoding state.
struct COggDecoder::SOggFile
{
    // "" for the movie, "2" for the alpha companion: the log lines tell them
    // apart.
    explicit SOggFile(const char* suffix) : m_Suffix(suffix) {}
    SOggFile(const SOggFile&) = delete;
    SOggFile& operator=(const SOggFile&) = delete;
    ~SOggFile()
    {
        m_VideoStream.reset();
        m_Streams.clear();
        if (m_SyncReady && ogg_sync_clear(&m_Sync) != 0)
            LogOggFailure(std::string("ogg_sync_clear") + m_Suffix + " failed");
    }

    bool InitSync()
    {
        if (m_SyncReady)
            ogg_sync_clear(&m_Sync);
        m_SyncReady = ogg_sync_init(&m_Sync) == 0;
        return m_SyncReady;
    }

    std::string Message(const char* what) const { return std::string(what) + m_Suffix + " failed"; }

    bool Open()
    {
        std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
        m_File = files ? files->Open(m_Name, false) : nullptr;
        if (m_File && !m_File->m_Stream)
            m_File.reset();
        return m_File != nullptr;
    }

    bool ReadPage(ogg_page& page)
    {
        while (ogg_sync_pageout(&m_Sync, &page) != 1)
        {
            char* buffer = ogg_sync_buffer(&m_Sync, kReadChunk);
            if (!buffer)
                return false;
            const uint32_t count = m_File->m_Stream->Read(buffer, kReadChunk);
            ogg_sync_wrote(&m_Sync, long(count));
            if (count == 0)
                return false;
        }
        return true;
    }

    // True when the packet is the first video packet (the headers are done).
    bool CheckTheoraHeader(COggStream& stream, ogg_packet& packet)
    {
        STheoraDecoder& decoder = stream.Decoder();
        const int result =
            Theora().decode_headerin(&decoder.m_Info, &decoder.m_Comment, &decoder.m_Setup, &packet);
        if (result == TH_ENOTFORMAT)
            return false;
        if (result > 0)
        {
            stream.m_Kind = COggStream::kTheora;
            return false;
        }
        if (result < 0)
            LogOggFailure(std::string("th_decode_headerin") + m_Suffix + " after header failed");
        return true;
    }

    void ReadHeaders()
    {
        ogg_page page;
        for (bool done = false; !done && ReadPage(page);)
        {
            const int serial = ogg_page_serialno(&page);
            if (ogg_page_bos(&page))
            {
                auto stream = std::make_shared<COggStream>();
                stream->m_Serial = serial;
                stream->m_StateReady = ogg_stream_init(&stream->m_State, serial) == 0;
                if (!stream->m_StateReady)
                    LogOggFailure(Message("ogg_stream_init"));
                m_Streams[serial] = stream;
            }
            const auto found = m_Streams.find(serial);
            if (found == m_Streams.end() || !found->second->m_StateReady)
            {
                LogOggFailure(std::string("Could not create ogg stream") + m_Suffix);
                continue;
            }
            COggStream& stream = *found->second;
            if (ogg_stream_pagein(&stream.m_State, &page) != 0)
                LogOggFailure(Message("ogg_stream_pagein"));
            ogg_packet packet;
            while (!done && ogg_stream_packetpeek(&stream.m_State, &packet) == 1)
            {
                done = CheckTheoraHeader(stream, packet);
                if (!done && ogg_stream_packetout(&stream.m_State, &packet) != 1)
                    LogOggFailure(Message("ogg_stream_packetout"));
            }
        }
    }

    // The first stream with Theora headers plays; the others are skipped.
    bool ChooseVideoStream()
    {
        m_VideoStream.reset();
        for (auto& [serial, stream] : m_Streams)
        {
            if (!m_VideoStream && stream->m_Kind == COggStream::kTheora)
                m_VideoStream = stream;
            else
                stream->m_Active = 0;
        }
        if (!m_VideoStream || !m_VideoStream->Decoder().DoLoad())
        {
            m_VideoStream.reset();
            return false;
        }
        return true;
    }

    bool ReadPacket(ogg_packet& packet)
    {
        // Pages the sync state holds are still read when the file is at its
        // end: the file is read ahead in chunks.
        ogg_stream_state& video = m_VideoStream->m_State;
        if (ogg_stream_packetout(&video, &packet) == 1)
            return true;
        for (;;)
        {
            ogg_page page;
            if (!ReadPage(page))
                return false;
            const auto found = m_Streams.find(ogg_page_serialno(&page));
            if (found != m_Streams.end() && found->second->m_Active && found->second->m_StateReady)
                ogg_stream_pagein(&found->second->m_State, &page);
            if (ogg_stream_packetout(&video, &packet) == 1)
                return true;
        }
    }

    th_dec_ctx* Context() const { return m_VideoStream ? m_VideoStream->m_Decoder->m_Context : nullptr; }
    const th_info* Info() const { return m_VideoStream ? &m_VideoStream->m_Decoder->m_Info : nullptr; }

    // Decodes until the frame for the target time; false at the file's end.
    bool DecodeUntil(float target)
    {
        th_dec_ctx* context = Context();
        if (!context)
            return false;
        double t = Theora().granule_time(context, m_GranulePosition);
        while (t < double(target) || (t == double(target) && !m_FrameDecoded))
        {
            ogg_packet packet;
            if (!ReadPacket(packet))
                return false;
            Theora().decode_packetin(context, &packet, &m_GranulePosition);
            t = Theora().granule_time(context, m_GranulePosition);
            m_FrameDecoded = true;
        }
        return true;
    }

    // Back to the first frame: the headers are read again and a new decoder
    // made.
    void Restart()
    {
        m_GranulePosition = 0;
        m_FrameDecoded = false;
        m_VideoStream.reset();
        m_Streams.clear();
        if (!m_File || !m_File->m_Stream->Seek(0, 0))
            return;
        InitSync();
        ReadHeaders();
        ChooseVideoStream();
    }

    void Drop()
    {
        m_VideoStream.reset();
        m_Streams.clear();
        m_File.reset();
        m_FrameDecoded = false;
        m_GranulePosition = 0;
    }

    const char* m_Suffix;
    std::map<int32_t, std::shared_ptr<COggStream>> m_Streams;
    std::shared_ptr<COggStream> m_VideoStream;
    ogg_sync_state m_Sync{};
    bool m_SyncReady = false;
    std::string m_Name;
    ogg_int64_t m_GranulePosition = 0;
    std::shared_ptr<CGfxStream> m_File;
    bool m_FrameDecoded = false;
};

const uint8_t* COggDecoder::GetLumaToAlphaTable()
{
    static const std::array<uint8_t, 256> s_Table = []
    {
        std::array<uint8_t, 256> table{};
        for (int k = 0; k < 218; ++k)
            table[size_t(16 + k)] = uint8_t(255 * k / 218);
        for (size_t i = 234; i < 256; ++i)
            table[i] = 255;
        return table;
    }();
    return s_Table.data();
}

COggDecoder::COggDecoder()
    : m_Colour(std::make_unique<SOggFile>("")), m_Alpha(std::make_unique<SOggFile>("2"))
{
}

COggDecoder::~COggDecoder() = default;

bool COggDecoder::GetSize(uint32_t& width, uint32_t& height)
{
    const th_info* info = m_Colour->Info();
    width = info ? info->pic_width : 0;
    height = info ? info->pic_height : 0;
    return info != nullptr;
}

bool COggDecoder::GetTextureSize(uint32_t& width, uint32_t& height)
{
    const th_info* info = m_Colour->Info();
    width = info ? info->frame_width : 0;
    height = info ? info->frame_height : 0;
    return true;
}

bool COggDecoder::GetFrameCount(int32_t& count)
{
    count = -1;
    return true;
}

float COggDecoder::GetCurrentTime()
{
    th_dec_ctx* context = m_Colour->Context();
    return context ? float(Theora().granule_time(context, m_Colour->m_GranulePosition)) : 0.0f;
}

std::optional<float> COggDecoder::QueryFrameRate()
{
    const th_info* info = m_Colour->Info();
    if (!info || info->fps_denominator == 0)
        return std::nullopt;
    return float(info->fps_numerator) / float(info->fps_denominator);
}

bool COggDecoder::DoInitialize(const std::string& path)
{
    m_TargetTime = 0.0f;
    m_Colour = std::make_unique<SOggFile>("");
    m_Alpha = std::make_unique<SOggFile>("2");
    m_HasAlpha = false;
    if (!m_Colour->InitSync() || path.empty())
    {
        LogOggFailure("ogg_sync_init failed");
        return false;
    }
    m_Colour->m_Name = path;
    // A cheap look at the capture pattern keeps other files for other
    // decoders.
    char capture[4] = {};
    if (!m_Colour->Open() || m_Colour->m_File->m_Stream->Read(capture, 4) != 4 ||
        std::memcmp(capture, "OggS", 4) != 0)
    {
        m_Colour->m_File.reset();
        return false;
    }
    m_Colour->m_File.reset();
    if (!LoadTheora())
        return false;

    const std::string alphaName = MakeAlphaCompanionName(path);
    std::shared_ptr<CGfxFileSystem> files = CGfxFileSystem::GetInstance();
    m_HasAlpha = files && files->FileExists(alphaName);
    if (m_HasAlpha)
    {
        OX_LOG_ERROR("COggDecoder", 1, "OGV %s has alpha!", path.c_str());
        if (!m_Alpha->InitSync() || alphaName.empty())
        {
            LogOggFailure("ogg_sync_init2 failed");
            return false;
        }
        m_Alpha->m_Name = alphaName;
    }
    return true;
}

bool COggDecoder::DoLoad()
{
    GetLumaToAlphaTable();
    if (m_Colour->m_Name.empty() || !m_Colour->m_SyncReady)
        return false;
    // A second Load starts from the file's beginning.
    m_Colour->Drop();
    m_Alpha->Drop();
    m_Colour->InitSync();
    if (!m_Colour->Open())
        return false;
    m_Colour->ReadHeaders();
    if (!m_Colour->ChooseVideoStream())
        return false;
    const th_info& info = *m_Colour->Info();

    if (m_HasAlpha)
    {
        m_Alpha->InitSync();
        if (m_Alpha->m_Name.empty() || !m_Alpha->Open())
            return false;
        m_Alpha->ReadHeaders();
        if (!m_Alpha->ChooseVideoStream())
        {
            OX_LOG_ERROR("COggDecoder", 0, "Failed to parse alpha source %s. Ignoring alpha!",
                         m_Alpha->m_Name.c_str());
            m_HasAlpha = false;
        }
        else if (m_Alpha->Info()->frame_width != info.frame_width ||
                 m_Alpha->Info()->frame_height != info.frame_height)
        {
            OX_LOG_ERROR("COggDecoder", 0,
                         "Alpha source %s has other size than color source %s. Ignoring alpha!",
                         m_Alpha->m_Name.c_str(), m_Colour->m_Name.c_str());
            m_HasAlpha = false;
        }
        if (!m_HasAlpha)
            m_Alpha->Drop();
    }
    return true;
}

bool COggDecoder::Update(float time, bool absolute, bool)
{
    if (!m_Colour->Context())
        return false;
    const float target = absolute ? time : m_TargetTime + time;
    if (m_TargetTime > target)
        Rewind();
    m_TargetTime = target;
    if (!m_Colour->DecodeUntil(target))
        return false;
    return !m_HasAlpha || m_Alpha->DecodeUntil(target);
}

namespace
{
// A picture's planes, its offsets applied, once the region is known to lie
// inside every plane.
bool PicturePlanes(const th_ycbcr_buffer planes, const th_info& info, uint32_t width, uint32_t height,
                   const uint8_t* (&starts)[3], int (&strides)[3])
{
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t x = i == 0 ? info.pic_x : info.pic_x / 2;
        const uint32_t y = i == 0 ? info.pic_y : info.pic_y / 2;
        const uint32_t w = i == 0 ? width : (width + 1) / 2;
        const uint32_t h = i == 0 ? height : (height + 1) / 2;
        if (!planes[i].data || planes[i].width < 0 || planes[i].height < 0 ||
            uint64_t(x) + w > uint64_t(planes[i].width) || uint64_t(y) + h > uint64_t(planes[i].height))
            return false;
        starts[i] = planes[i].data + ptrdiff_t(y) * planes[i].stride + x;
        strides[i] = planes[i].stride;
    }
    return true;
}
} // namespace

bool COggDecoder::RenderStatic(ITexture* texture)
{
    ProfileScope scope("COggDecoder::Render");
    if (!texture || texture->GetInternalFormat() != IF_A8R8G8B8 || !m_Colour->m_FrameDecoded ||
        (m_HasAlpha && !m_Alpha->m_FrameDecoded) || !m_Colour->Context())
        return false;
    th_ycbcr_buffer colour;
    th_ycbcr_buffer alpha;
    if (Theora().decode_ycbcr_out(m_Colour->Context(), colour) != 0)
    {
        LogOggFailure("th_decode_ycbcr_out failed");
        return false;
    }
    if (m_HasAlpha && Theora().decode_ycbcr_out(m_Alpha->Context(), alpha) != 0)
    {
        LogOggFailure("th_decode_ycbcr_out failed");
        return false;
    }

    // Without a picture offset the whole decoded frame goes out, so that the
    // texels beside and below the picture hold decoded pixels when the
    // picture's edge is sampled. With an offset only the picture goes out,
    // moved to the texture's top-left, so that every read stays inside the
    // planes.
    const th_info& info = *m_Colour->Info();
    const bool offset = info.pic_x != 0 || info.pic_y != 0;
    const uint32_t width = offset ? info.pic_width : uint32_t(std::max(colour[0].width, 0));
    const uint32_t height = offset ? info.pic_height : uint32_t(std::max(colour[0].height, 0));
    const uint8_t* planes[3] = {};
    int strides[3] = {};
    if (!PicturePlanes(colour, info, width, height, planes, strides))
        return false;
    const uint8_t* alphaPlanes[3] = {};
    int alphaStrides[3] = {};
    const bool withAlpha =
        m_HasAlpha && PicturePlanes(alpha, *m_Alpha->Info(), width, height, alphaPlanes, alphaStrides);

    SLockedTexture locked;
    if (!LockForFrame(*texture, width, height, 4, locked))
        return true;
    if (texture->IsARGB())
    {
        ProfileScope callScope("libyuv::I420ToARGB");
        libyuv::I420ToARGB(planes[0], strides[0], planes[1], strides[1], planes[2], strides[2], locked.m_Bits,
                           int(locked.m_Pitch), int(width), int(height));
    }
    else
    {
        ProfileScope callScope("libyuv::I420ToABGR");
        libyuv::I420ToABGR(planes[0], strides[0], planes[1], strides[1], planes[2], strides[2], locked.m_Bits,
                           int(locked.m_Pitch), int(width), int(height));
    }
    if (withAlpha)
    {
        const uint8_t* table = GetLumaToAlphaTable();
        const bool wider = locked.m_Width > width;
        for (uint32_t y = 0; y < height; ++y)
        {
            const uint8_t* luma = alphaPlanes[0] + ptrdiff_t(y) * alphaStrides[0];
            uint8_t* row = locked.m_Bits + size_t(y) * locked.m_Pitch;
            for (uint32_t x = 0; x < width; ++x)
                row[x * 4 + 3] = table[luma[x]];
            if (wider)
                row[width * 4 + 3] = row[(width - 1) * 4 + 3];
        }
        if (locked.m_Height > height)
        {
            const uint8_t* last = locked.m_Bits + size_t(height - 1) * locked.m_Pitch;
            uint8_t* below = locked.m_Bits + size_t(height) * locked.m_Pitch;
            for (uint32_t x = 0; x < width + (wider ? 1 : 0); ++x)
                below[x * 4 + 3] = last[x * 4 + 3];
        }
    }
    texture->Unlock();
    return true;
}

bool COggDecoder::Rewind()
{
    m_Colour->Restart();
    m_TargetTime = 0.0f;
    if (m_HasAlpha)
        m_Alpha->Restart();
    return true;
}

bool COggDecoder::DoUnload()
{
    m_Colour->Drop();
    m_Alpha->Drop();
    return true;
}
} // namespace ox
