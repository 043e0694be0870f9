#pragma once

// A clock a movie follows instead of its own frame time (the playing
// position of a song, for lip-synced movies). The engine core implements it.

namespace ox
{
class IAVSyncTimer
{
public:
    virtual ~IAVSyncTimer() = default;
    // Seconds.
    virtual float GetTime() = 0;
    // False once the clock cannot be followed any more; the movie then drops it.
    virtual bool IsValid() = 0;
};
} // namespace ox
