#include "Audio2/WaveDecoder.h"
#include "Audio2/AudioFile.h"
#include "Utilities/Log.h"
#include <algorithm>
#include <cstring>

namespace ox
{
namespace
{
bool ReadU32(IAudioFile& file, uint32_t& value)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    value =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool ReadU16(IAudioFile& file, uint16_t& value)
{
    uint8_t bytes[2];
    if (file.Read(bytes, 2) != 2)
        return false;
    value = uint16_t(bytes[0] | bytes[1] << 8);
    return true;
}

constexpr uint32_t WaveFourCC(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

// Steps over chunks from the file's position until the wanted one; each
// header costs 8 of the budget. Leaves the file at the chunk's data.
bool FindChunk(IAudioFile& file, uint32_t wanted, int budget, uint32_t& size)
{
    for (; budget >= 8; budget -= 8)
    {
        uint32_t id = 0;
        if (!ReadU32(file, id) || !ReadU32(file, size))
            return false;
        if (id == wanted)
            return true;
        uint32_t skip = size + (size & 1);
        if (skip < size || skip > uint32_t(INT32_MAX) || !file.Skip(int(skip)))
            return false;
    }
    return false;
}

// "RIFF" ... "WAVE", a PCM "fmt " chunk whose layout can be played, and the
// "data" chunk; leaves the file at the first data byte.
bool ReadHeader(IAudioFile& file, WAVEFORMATEX& format, uint32_t& dataBytes)
{
    uint32_t riff = 0, riffSize = 0, wave = 0;
    if (!ReadU32(file, riff) || !ReadU32(file, riffSize) || !ReadU32(file, wave) ||
        riff != WaveFourCC("RIFF") || wave != WaveFourCC("WAVE"))
        return false;
    uint32_t formatSize = 0;
    if (!FindChunk(file, WaveFourCC("fmt "), 2048, formatSize) || formatSize < 16)
        return false;
    format = {};
    if (!ReadU16(file, format.wFormatTag) || format.wFormatTag != WAVE_FORMAT_PCM)
        return false;
    if (!ReadU16(file, format.nChannels) || !ReadU32(file, format.nSamplesPerSec) ||
        !ReadU32(file, format.nAvgBytesPerSec) || !ReadU16(file, format.nBlockAlign) ||
        !ReadU16(file, format.wBitsPerSample))
        return false;
    // A zero here divides by zero in positioning and makes durations infinite.
    if (format.nChannels == 0 || format.nSamplesPerSec == 0 || format.nBlockAlign == 0 ||
        format.nAvgBytesPerSec == 0)
        return false;
    uint32_t rest = formatSize - 16 + (formatSize & 1);
    if (rest > uint32_t(INT32_MAX) || (rest && !file.Skip(int(rest))))
        return false;
    return FindChunk(file, WaveFourCC("data"), 1024, dataBytes);
}
} // namespace

bool cWaveDecoder::Probe(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    int position = file->GetPosition();
    WAVEFORMATEX format;
    uint32_t dataBytes = 0;
    bool accepted = ReadHeader(*file, format, dataBytes);
    file->SetPosition(position);
    return accepted;
}

bool cWaveDecoder::Init(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return false;
    Close();
    uint32_t dataBytes = 0;
    if (!ReadHeader(*file, m_Format, dataBytes))
        return false;
    m_File = file;
    m_SoundBytes = dataBytes;
    m_SoundDataPos = uint32_t(file->GetPosition());
    m_ReadPosition = 0;
    if (uint64_t(m_SoundDataPos) + m_SoundBytes > uint64_t(file->GetSize()))
        OX_ASSERT_HANDLER("Audio/Source/Audio2/WaveDecoder", __LINE__, "Init",
                          "m_SoundDataPos+m_SoundBytes <= (uint)pFile->GetSize()");
    return true;
}

void cWaveDecoder::Close()
{
    m_File.reset();
    m_SoundBytes = 0;
    m_SoundDataPos = 0;
    m_ReadPosition = 0;
}

bool cWaveDecoder::Read(void* destination, uint32_t bytes, uint32_t& delivered)
{
    delivered = 0;
    if (!m_File || !destination || m_ReadPosition >= m_SoundBytes)
        return false;
    uint32_t n = std::min({bytes, m_SoundBytes - m_ReadPosition, uint32_t(INT32_MAX)});
    int read = m_File->Read(destination, int(n));
    delivered = read < 0 ? 0 : uint32_t(read);
    m_ReadPosition += n;
    return read >= 0;
}

bool cWaveDecoder::Seek(uint32_t position)
{
    if (!m_File || position >= m_SoundBytes)
        return false;
    uint64_t target = uint64_t(m_SoundDataPos) + position;
    if (target > uint64_t(INT32_MAX))
        return false;
    m_ReadPosition = position;
    return m_File->SetPosition(int(target)) != -1;
}
} // namespace ox
