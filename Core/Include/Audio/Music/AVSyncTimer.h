#pragma once
// A movie clock that follows the playing position of the current song.
#include "Interfaces/IAVSyncTimer.h"

namespace ox
{
class CAVSyncTimer : public IAVSyncTimer
{
public:
    explicit CAVSyncTimer(float offset) : m_Offset(offset) {}
    // max(0, song position + offset); 0 without a music manager.
    float GetTime() override;
    // The audio device is not suspended (true without a device).
    bool IsValid() override;

private:
    const float m_Offset;
};
} // namespace ox
