#pragma once

// The movie clock of a soundtrack: the playing position of the sound's first
// sound object plus an offset. While the sound is missing, stopped or between
// objects the last position seen stands, so the clock holds still rather
// than jumping back to 0.

#include "Interfaces/IAVSyncTimer.h"

#include <memory>

namespace ox
{
class ISoundInstance;

class CAVSyncTimer2 : public IAVSyncTimer
{
public:
    CAVSyncTimer2(float offset, std::weak_ptr<ISoundInstance> sound);
    // max(0, offset + the last known position).
    float GetTime() override;
    // False while the audio device is disabled; otherwise whether the sound lives.
    bool IsValid() override;

private:
    float m_Offset;
    std::weak_ptr<ISoundInstance> m_Sound;
    float m_LastPosition = 0.0f;
};
} // namespace ox
