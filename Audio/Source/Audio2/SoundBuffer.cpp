#include "Audio2/SoundBuffer.h"
#include "Audio2/AudioFile.h"
#include "Audio2/AudioSystem.h"
#include "Audio2/Decoder.h"
#include "Audio2/WaveFormat.h"
#include <algorithm>
#include <cstring>

namespace ox
{
void cSoundBuffer::Release()
{
    if (m_Decoder)
        m_Decoder->Close();
    m_Decoder.reset();
    m_Name.clear();
    m_Streamed = m_HardwareLooping = m_Looped = m_Playing = false;
    m_TotalBytes = m_DecodePosition = m_HardwareBytes = m_BytesPerSecond = m_SampleRate = 0;
    m_Speed = m_Volume = 1.0f;
    m_Pan = 0.0f;
}

void cSoundBuffer::Update()
{
    if (m_Streamed)
        Refill();
}

uint32_t cSoundBuffer::FillFrom(uint32_t position)
{
    return Fill(position, DecoderAt(position));
}

bool cSoundBuffer::Load(const std::string& name, bool streaming, cAudioSystem* system)
{
    if (IsCreated() || !system)
        return false;
    std::shared_ptr<IAudioFile> file = system->OpenFile(name);
    if (!file)
        return false;
    std::shared_ptr<IDecoder> prototype = system->FindDecoder(file);
    if (!prototype)
        return false;
    std::shared_ptr<IDecoder> instance = prototype->Clone();
    if (!instance || !instance->Init(file))
        return false;
    uint32_t total = instance->GetSize();
    const WAVEFORMATEX* format = instance->GetFormat();
    if (total < 2 || !format)
    {
        instance->Close();
        return false;
    }
    m_SampleRate = format->nSamplesPerSec;
    bool streamed = total > cAudioSystem::kStreamedHardwareBytes &&
                    (streaming || total > cAudioSystem::kStreamAlwaysAbove);
    uint32_t hardwareBytes = streamed ? cAudioSystem::kStreamedHardwareBytes : total;
    if (!Create(hardwareBytes, system, *format))
    {
        instance->Close();
        Release();
        return false;
    }
    uint32_t written = Fill(0, instance);
    if (written == 0)
    {
        instance->Close();
        Release();
        return false;
    }
    m_DecodePosition = written;
    m_TotalBytes = total;
    m_Name = name;
    m_Streamed = streamed;
    m_BytesPerSecond = format->nAvgBytesPerSec;
    m_BlockAlign = format->nBlockAlign;
    if (streamed)
    {
        m_Decoder = instance;
    }
    else
    {
        instance->Close();
        m_Decoder = prototype;
    }
    SetHardwareLooping(streamed);
    SetLooped(false);
    return true;
}

std::shared_ptr<IDecoder> cSoundBuffer::DecoderAt(uint32_t position)
{
    if (!m_Decoder)
        return {};
    if (m_Streamed)
        return m_Decoder->Seek(position) ? m_Decoder : nullptr;
    std::shared_ptr<cAudioSystem> system = cAudioSystem::GetCurrent();
    if (!system)
        return {};
    std::shared_ptr<IAudioFile> file = system->OpenFile(m_Name);
    std::shared_ptr<IDecoder> instance = file ? m_Decoder->Clone() : nullptr;
    if (!instance || !instance->Init(file) || !instance->Seek(position))
        return {};
    return instance;
}

bool cSoundBuffer::DecodeInto(uint8_t* destination, uint32_t size, bool& ended)
{
    if (!destination)
        return false;
    uint32_t n = std::min(size, m_TotalBytes > m_DecodePosition ? m_TotalBytes - m_DecodePosition : 0u);
    // With nothing left to decode the decoder stays where it is: positioning
    // it at the sound's size would fail.
    std::shared_ptr<IDecoder> decoder = n > 0 ? DecoderAt(m_DecodePosition) : m_Decoder;
    if (!decoder)
        return false;
    if (n > 0)
    {
        uint32_t delivered = 0;
        if (decoder->Read(destination, n, delivered))
            m_DecodePosition += n;
        delivered = std::min(delivered, n);
        std::memset(destination + delivered, 0, n - delivered);
    }
    if (n < size)
    {
        uint32_t rest = size - n;
        if (m_Looped)
        {
            m_DecodePosition = rest;
            uint32_t delivered = 0;
            if (!decoder->Seek(0) || !decoder->Read(destination + n, rest, delivered))
                delivered = 0;
            delivered = std::min(delivered, rest);
            std::memset(destination + n + delivered, 0, rest - delivered);
        }
        else
        {
            std::memset(destination + n, 0, rest);
        }
        ended = true;
    }
    else
    {
        ended = false;
        m_DecodePosition = decoder->GetPosition();
    }
    return true;
}

bool cSoundBuffer::StartPlayback()
{
    if (!IsCreated())
        return false;
    if (m_Streamed)
        m_HardwareLooping = true;
    PlayHardware(m_HardwareLooping || m_Looped);
    m_Playing = true;
    return true;
}

void cSoundBuffer::StopPlayback()
{
    if (!IsCreated())
        return;
    StopHardware();
    m_Playing = false;
    m_DecodePosition = 0;
}

bool cSoundBuffer::SetPosition(uint32_t offset)
{
    if (offset > m_TotalBytes || !IsCreated())
        return false;
    if (!m_Streamed)
    {
        SetCursor(offset);
        return true;
    }
    bool wasPlaying = IsHardwarePlaying();
    m_Playing = wasPlaying;
    StopPlayback();
    if (m_BlockAlign)
        offset -= offset % m_BlockAlign;
    m_DecodePosition = uint32_t(std::min<uint64_t>(m_TotalBytes, uint64_t(offset) + FillFrom(offset)));
    if (wasPlaying)
        StartPlayback();
    return true;
}

void cSoundBuffer::SetLooped(bool looped)
{
    bool changed = m_Looped != looped;
    m_Looped = looped;
    if (changed && m_Playing && IsCreated())
        StartPlayback();
}

void cSoundBuffer::SetHardwareLooping(bool looping)
{
    bool changed = m_HardwareLooping != looping;
    m_HardwareLooping = looping;
    if (changed && m_Playing && IsCreated())
        PlayHardware(m_HardwareLooping || m_Looped);
}

void cSoundBuffer::CopyLoadedStateFrom(const cSoundBuffer& other)
{
    m_Name = other.m_Name;
    m_TotalBytes = other.m_TotalBytes;
    m_DecodePosition = other.m_DecodePosition;
    m_Streamed = other.m_Streamed;
    m_Decoder = other.m_Decoder;
    m_BytesPerSecond = other.m_BytesPerSecond;
    m_SampleRate = other.m_SampleRate;
    m_HardwareBytes = other.m_HardwareBytes;
    m_BlockAlign = other.m_BlockAlign;
}
} // namespace ox
