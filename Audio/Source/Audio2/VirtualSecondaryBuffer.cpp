#include "Audio2/VirtualSecondaryBuffer.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ox
{
namespace
{
// One sample as a float in -1..1, by its width in bytes.
template <int Width> float SampleAt(const uint8_t* p)
{
    if constexpr (Width == 1)
        return float(int(p[0]) - 128) * (1.0f / 128.0f);
    else if constexpr (Width == 2)
        return float(int16_t(uint16_t(p[0] | p[1] << 8))) * (1.0f / 32768.0f);
    else if constexpr (Width == 3)
        return float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) *
               (1.0f / 8388608.0f);
    else
        return float(int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                             uint32_t(p[3]) << 24)) *
               (1.0f / 2147483648.0f);
}

struct SMixState
{
    const uint8_t* m_Data;
    uint32_t m_Frames;
    double m_Position;
    double m_Step;
    float m_Left;
    float m_Right;
    bool m_Looping;
    bool m_Playing;
};

// Linear interpolation between a frame and the next (the first again when
// looping, the last itself at the end of a one-shot).
template <int Width, int Channels> void Mix(SMixState& state, float* out, uint32_t frames)
{
    constexpr uint32_t kAlign = uint32_t(Width * Channels);
    const uint32_t last = state.m_Frames - 1;
    for (uint32_t i = 0; i < frames; ++i)
    {
        uint32_t index = uint32_t(state.m_Position);
        float frac = float(state.m_Position - double(index));
        uint32_t next = index < last ? index + 1 : (state.m_Looping ? 0 : last);
        const uint8_t* a = state.m_Data + size_t(index) * kAlign;
        const uint8_t* b = state.m_Data + size_t(next) * kAlign;
        float l0 = SampleAt<Width>(a), l1 = SampleAt<Width>(b);
        float left = l0 + (l1 - l0) * frac;
        float right = left;
        if constexpr (Channels == 2)
        {
            float r0 = SampleAt<Width>(a + Width), r1 = SampleAt<Width>(b + Width);
            right = r0 + (r1 - r0) * frac;
        }
        out[2 * i] += left * state.m_Left;
        out[2 * i + 1] += right * state.m_Right;
        state.m_Position += state.m_Step;
        if (state.m_Position >= double(state.m_Frames))
        {
            if (!state.m_Looping)
            {
                state.m_Playing = false;
                state.m_Position = 0.0;
                return;
            }
            state.m_Position = std::fmod(state.m_Position, double(state.m_Frames));
        }
    }
}

template <int Width> void MixWidth(SMixState& state, int channels, float* out, uint32_t frames)
{
    if (channels == 1)
        Mix<Width, 1>(state, out, frames);
    else
        Mix<Width, 2>(state, out, frames);
}
} // namespace

std::shared_ptr<CVirtualSecondaryBuffer> CVirtualSecondaryBuffer::Create(const WAVEFORMATEX& format,
                                                                         uint32_t bytes)
{
    uint32_t bits = format.wBitsPerSample;
    if (format.wFormatTag != WAVE_FORMAT_PCM || format.nChannels < 1 || format.nChannels > 2 ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        format.nBlockAlign != format.nChannels * bits / 8 ||
        format.nAvgBytesPerSec != format.nSamplesPerSec * format.nBlockAlign ||
        format.nSamplesPerSec < kMinFrequency || format.nSamplesPerSec > kMaxFrequency ||
        bytes < format.nBlockAlign)
        return {};
    std::shared_ptr<CVirtualSecondaryBuffer> buffer(new CVirtualSecondaryBuffer);
    buffer->m_Data = std::make_shared<std::vector<uint8_t>>(bytes, uint8_t(bits == 8 ? 0x80 : 0));
    buffer->m_Format = format;
    buffer->m_Frames = bytes / format.nBlockAlign;
    buffer->m_Frequency = format.nSamplesPerSec;
    return buffer;
}

std::shared_ptr<CVirtualSecondaryBuffer> CVirtualSecondaryBuffer::Duplicate() const
{
    std::shared_ptr<CVirtualSecondaryBuffer> copy(new CVirtualSecondaryBuffer);
    copy->m_Data = m_Data;
    copy->m_Format = m_Format;
    copy->m_Frames = m_Frames;
    copy->m_Frequency = m_Format.nSamplesPerSec;
    return copy;
}

bool CVirtualSecondaryBuffer::Lock(uint32_t offset, uint32_t bytes, uint8_t*& data, uint32_t& length)
{
    if (uint64_t(offset) + bytes > m_Data->size())
        return false;
    data = m_Data->data() + offset;
    length = bytes;
    return true;
}

void CVirtualSecondaryBuffer::Play(bool looping)
{
    m_Looping = looping;
    m_Playing = true;
}

uint32_t CVirtualSecondaryBuffer::GetCurrentPosition() const
{
    return uint32_t(m_Position) * m_Format.nBlockAlign;
}

bool CVirtualSecondaryBuffer::SetCurrentPosition(uint32_t bytes)
{
    if (bytes > m_Data->size())
        return false;
    // The end itself is a position: a one-shot played from there ends at once
    // instead of starting over.
    m_Position = double(std::min(bytes / m_Format.nBlockAlign, m_Frames));
    return true;
}

bool CVirtualSecondaryBuffer::SetVolume(int32_t hundredthsOfDecibel)
{
    if (hundredthsOfDecibel < kMinVolume || hundredthsOfDecibel > 0)
        return false;
    m_Volume = hundredthsOfDecibel;
    UpdateGains();
    return true;
}

bool CVirtualSecondaryBuffer::SetPan(int32_t pan)
{
    if (pan < -kMaxPan || pan > kMaxPan)
        return false;
    m_Pan = pan;
    UpdateGains();
    return true;
}

bool CVirtualSecondaryBuffer::SetFrequency(uint32_t hertz)
{
    if (hertz < kMinFrequency || hertz > kMaxFrequency)
        return false;
    m_Frequency = hertz;
    return true;
}

void CVirtualSecondaryBuffer::UpdateGains()
{
    // -10,000 is silence, not merely -100 dB.
    float gain = m_Volume <= kMinVolume ? 0.0f : std::pow(10.0f, float(m_Volume) / 2000.0f);
    // A positive pan attenuates the left side, a negative one the right.
    float side = m_Pan == 0                   ? 1.0f
                 : std::abs(m_Pan) >= kMaxPan ? 0.0f
                                              : std::pow(10.0f, -float(std::abs(m_Pan)) / 2000.0f);
    m_LeftGain = gain * (m_Pan > 0 ? side : 1.0f);
    m_RightGain = gain * (m_Pan < 0 ? side : 1.0f);
}

void CVirtualSecondaryBuffer::MixInto(float* stereo, uint32_t frames, uint32_t outputRate)
{
    if (!m_Playing || m_Frames == 0 || outputRate == 0)
        return;
    if (m_Position >= double(m_Frames)) // the cursor was set to the end
    {
        m_Position = 0.0;
        m_Playing = m_Looping;
        if (!m_Playing)
            return;
    }
    SMixState state{m_Data->data(), m_Frames,    m_Position, double(m_Frequency) / double(outputRate),
                    m_LeftGain,     m_RightGain, m_Looping,  true};
    switch (m_Format.wBitsPerSample)
    {
    case 8:
        MixWidth<1>(state, m_Format.nChannels, stereo, frames);
        break;
    case 16:
        MixWidth<2>(state, m_Format.nChannels, stereo, frames);
        break;
    case 24:
        MixWidth<3>(state, m_Format.nChannels, stereo, frames);
        break;
    default:
        MixWidth<4>(state, m_Format.nChannels, stereo, frames);
        break;
    }
    m_Position = state.m_Position;
    m_Playing = state.m_Playing;
}
} // namespace ox
