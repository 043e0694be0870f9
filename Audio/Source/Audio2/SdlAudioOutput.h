#pragma once
// The mixer's frames queued to an SDL audio device, kept at least 2,048 frames
// ahead of playback.
#include "Audio2/AudioOutput.h"

namespace ox
{
class SdlAudioOutput final : public IAudioOutput
{
public:
    static constexpr uint32_t kFramesAhead = 4096;

    ~SdlAudioOutput() override;
    // Starts SDL's audio; false when it cannot start.
    static bool StartSubsystem();
    static void StopSubsystem();
    // Opens the default device in queue mode; false when none opens.
    bool Open();
    uint32_t GetFramesWanted() override;
    void Submit(const float* stereo, uint32_t frames) override;

private:
    uint32_t m_Device = 0;
};
} // namespace ox
