#pragma once
// An output that plays nothing. It consumes the frames it is told to (tests
// advance it by hand), or, paced by the kernel clock, 48 per millisecond
// (machines without sound, so sounds still end).
#include "Audio2/AudioOutput.h"
#include <vector>

namespace ox
{
class NullAudioOutput final : public IAudioOutput
{
public:
    enum class EPacing
    {
        Manual,
        KernelClock,
    };
    explicit NullAudioOutput(EPacing pacing = EPacing::Manual);
    uint32_t GetFramesWanted() override;
    void Submit(const float* stereo, uint32_t frames) override;

    // Manual pacing: the output will take that many more frames.
    void Advance(uint32_t frames) { m_Owed += frames; }
    // Keeps the submitted frames (tests listen to them).
    void SetCapture(bool capture) { m_Capture = capture; }
    std::vector<float>& GetCaptured() { return m_Captured; }

private:
    EPacing m_Pacing;
    uint64_t m_Owed = 0;
    uint32_t m_LastTime = 0;
    bool m_Capture = false;
    std::vector<float> m_Captured;
};
} // namespace ox
