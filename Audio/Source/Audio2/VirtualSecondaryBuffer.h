#pragma once
// An imitation of a sound card's secondary buffer: PCM bytes with a play
// cursor, volume and pan in hundredths of a decibel and a playback frequency.
// The software mixer reads it; it is used only under the audio system's lock.
#include "Audio2/WaveFormat.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CVirtualSecondaryBuffer
{
public:
    static constexpr int32_t kMinVolume = -10000; // silence
    static constexpr int32_t kMaxPan = 10000;
    static constexpr uint32_t kMinFrequency = 100;
    static constexpr uint32_t kMaxFrequency = 200000;

    // Empty for a layout it cannot play: PCM, 1-2 channels, 8/16/24/32 bits,
    // alignment = channels x bits / 8, average = rate x alignment, rate
    // 100..200,000 Hz, and at least one byte.
    static std::shared_ptr<CVirtualSecondaryBuffer> Create(const WAVEFORMATEX& format, uint32_t bytes);
    // Shares the bytes; its own cursor, volume, pan and frequency.
    std::shared_ptr<CVirtualSecondaryBuffer> Duplicate() const;

    // A pointer into the buffer; a range past its end is refused.
    bool Lock(uint32_t offset, uint32_t bytes, uint8_t*& data, uint32_t& length);
    void Unlock() {}

    void Play(bool looping);
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    uint32_t GetCurrentPosition() const;
    bool SetCurrentPosition(uint32_t bytes);
    bool SetVolume(int32_t hundredthsOfDecibel);
    int32_t GetVolume() const { return m_Volume; }
    bool SetPan(int32_t pan);
    int32_t GetPan() const { return m_Pan; }
    bool SetFrequency(uint32_t hertz);
    uint32_t GetFrequency() const { return m_Frequency; }
    uint32_t GetSize() const { return uint32_t(m_Data->size()); }
    const WAVEFORMATEX& GetFormat() const { return m_Format; }

    // Adds frames of interleaved float stereo at outputRate, advancing the
    // cursor; a buffer that is not looping stops at its end.
    void MixInto(float* stereo, uint32_t frames, uint32_t outputRate);

private:
    CVirtualSecondaryBuffer() = default;
    void UpdateGains();

    std::shared_ptr<std::vector<uint8_t>> m_Data;
    WAVEFORMATEX m_Format;
    uint32_t m_Frames = 0;
    double m_Position = 0.0; // in frames
    uint32_t m_Frequency = 0;
    int32_t m_Volume = 0;
    int32_t m_Pan = 0;
    float m_LeftGain = 1.0f;
    float m_RightGain = 1.0f;
    bool m_Playing = false;
    bool m_Looping = false;
};
} // namespace ox
