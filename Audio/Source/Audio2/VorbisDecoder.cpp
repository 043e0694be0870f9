#include "Audio2/VorbisDecoder.h"
#include "Audio2/AudioFile.h"
#include "Utilities/Log.h"
#include <algorithm>
#include <vorbis/vorbisfile.h>

namespace ox
{
struct SVorbisState
{
    OggVorbis_File m_File{};
    vorbis_info m_Info{};
};

namespace
{
// The decoder's file is the data source of vorbisfile.
size_t VorbisRead(void* buffer, size_t size, size_t count, void* source)
{
    auto* file = static_cast<IAudioFile*>(source);
    size_t bytes = std::min<size_t>(size * count, size_t(INT32_MAX));
    int read = file->Read(buffer, int(bytes));
    return read < 0 ? 0 : size_t(read);
}

int VorbisSeek(void* source, ogg_int64_t offset, int origin)
{
    return static_cast<IAudioFile*>(source)->Seek(int(int32_t(offset)), origin);
}

int VorbisClose(void*)
{
    return 0; // the decoder owns the file
}

long VorbisTell(void* source)
{
    return static_cast<IAudioFile*>(source)->GetPosition();
}

const ov_callbacks kCallbacks = {VorbisRead, VorbisSeek, VorbisClose, VorbisTell};
} // namespace

cVorbisDecoder::cVorbisDecoder() : m_State(std::make_unique<SVorbisState>()) {}

cVorbisDecoder::~cVorbisDecoder()
{
    Close();
}

bool cVorbisDecoder::Probe(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    int position = file->GetPosition();
    OggVorbis_File test{};
    bool accepted = ov_test_callbacks(file.get(), &test, nullptr, 0, kCallbacks) == 0;
    if (accepted)
        ov_clear(&test);
    file->SetPosition(position);
    return accepted;
}

bool cVorbisDecoder::Init(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    Close();
    m_File = file;
    if (ov_open_callbacks(file.get(), &m_State->m_File, nullptr, 0, kCallbacks) < 0)
    {
        m_File.reset();
        return false;
    }
    m_Open = true;
    vorbis_info* info = ov_info(&m_State->m_File, -1);
    ogg_int64_t frames = ov_pcm_total(&m_State->m_File, -1);
    // The decoded size must be a 32-bit byte count, and the layout playable.
    if (!info || info->channels < 1 || info->channels > 255 || info->rate <= 0 || frames < 0 ||
        uint64_t(frames) * uint64_t(info->channels) * 2 > UINT32_MAX)
    {
        Close();
        return false;
    }
    m_State->m_Info = *info;
    m_TotalBytes = uint32_t(uint64_t(frames) * uint64_t(info->channels) * 2);
    m_Format = {};
    m_Format.wFormatTag = WAVE_FORMAT_PCM;
    m_Format.nChannels = uint16_t(info->channels);
    m_Format.nSamplesPerSec = uint32_t(info->rate);
    m_Format.wBitsPerSample = 16;
    m_Format.nBlockAlign = uint16_t(info->channels * 2);
    m_Format.nAvgBytesPerSec = m_Format.nBlockAlign * m_Format.nSamplesPerSec;
    m_Format.cbSize = 20;
    return true;
}

void cVorbisDecoder::Close()
{
    if (m_Open)
        ov_clear(&m_State->m_File);
    m_State->m_File = {};
    m_Open = false;
    m_File.reset();
    m_TotalBytes = 0;
}

bool cVorbisDecoder::Read(void* destination, uint32_t bytes, uint32_t& delivered)
{
    delivered = 0;
    if (!m_Open || !destination)
        return false;
    auto* out = static_cast<char*>(destination);
    // Bounded by what is left, so a read over the end of a complete stream is
    // not taken for a short one.
    uint32_t position = GetPosition();
    uint32_t count = std::min(bytes, position < m_TotalBytes ? m_TotalBytes - position : 0u);
    while (count > 0)
    {
        int chunk = int(std::min<uint32_t>(count, 1u << 20));
        long read = ov_read(&m_State->m_File, out, chunk, 0, 2, 1, nullptr);
        if (read < 0)
            return false;
        if (read == 0)
        {
            OX_LOG_WARNING("ox::cVorbisDecoder::Read", 0, "Undecoded bytes count: %d", int(count));
            return true;
        }
        delivered += uint32_t(read);
        out += read;
        count -= uint32_t(read);
    }
    return true;
}

bool cVorbisDecoder::Seek(uint32_t position)
{
    if (!m_Open)
        return false;
    if (position == GetPosition())
        return true;
    return ov_pcm_seek(&m_State->m_File, ogg_int64_t(position / m_Format.nBlockAlign)) == 0;
}

uint32_t cVorbisDecoder::GetPosition()
{
    if (!m_Open)
        return 0;
    ogg_int64_t frames = ov_pcm_tell(&m_State->m_File);
    return frames < 0 ? 0 : uint32_t(uint64_t(frames) * m_Format.nBlockAlign);
}
} // namespace ox
