#pragma once
// Where the mixer's float32 stereo frames at 48 kHz go.
#include <cstdint>

namespace ox
{
class IAudioOutput
{
public:
    virtual ~IAudioOutput() = default;
    // How many frames the output takes now.
    virtual uint32_t GetFramesWanted() = 0;
    virtual void Submit(const float* stereo, uint32_t frames) = 0;
};
} // namespace ox
