#pragma once
// The sound buffer on one imitated secondary buffer: a whole sound, or, for a
// streamed sound, a ring of two halves that the worker refills while the other
// half plays.
#include "Audio2/SoundBuffer.h"

namespace ox
{
class CVirtualSecondaryBuffer;
class cDSAudioSystem;

class cDSSoundBuffer final : public cSoundBuffer
{
public:
    static constexpr uint32_t kRefillBytes = 131072;

    std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem* system) override;
    void Release() override;
    bool Refill() override;
    bool Create(uint32_t bytes, cAudioSystem* system, const WAVEFORMATEX& format) override;
    uint32_t Fill(uint32_t start, const std::shared_ptr<IDecoder>& decoder) override;
    void SetCursor(uint32_t bytes) override;
    void ApplyPan() override;
    void ApplyVolume() override;
    void ApplyFrequency() override;
    void PlayHardware(bool looping) override;
    void StopHardware() override;
    bool IsCreated() override { return m_Hardware != nullptr; }
    bool IsHardwarePlaying() override;
    uint32_t GetCursor() override;
    uint32_t GetPlayPosition() override;

    const std::shared_ptr<CVirtualSecondaryBuffer>& GetHardware() const { return m_Hardware; }

    // Gain 0..1 and pan -1..1 in the hundredths of a decibel the hardware takes.
    static int32_t GainToHundredthsOfDecibel(float gain);
    static int32_t PanToHundredthsOfDecibel(float pan);
    // The gain every buffer's volume is multiplied by.
    static void SetMasterGain(float gain);
    static float GetMasterGain();

private:
    bool LockRange(uint32_t offset, uint32_t bytes, uint8_t*& data);

    std::shared_ptr<CVirtualSecondaryBuffer> m_Hardware;
    uint32_t m_HalfToWaitFor = 0;
    uint32_t m_SourcePosition[2] = {0, 0};
};
} // namespace ox
