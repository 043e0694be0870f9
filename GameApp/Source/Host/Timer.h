#pragma once

// The frame timer: a performance-counter clock that stops while the
// application is suspended, so paused spans never reach the game.

#include <cstdint>
#include <functional>

namespace ox
{
class Timer
{
public:
    using CounterSource = std::function<uint64_t()>;

    // Empty source: SDL's performance counter and frequency.
    explicit Timer(CounterSource counter = {}, uint64_t frequency = 0);

    void Reset();
    void Start();
    void Stop();
    bool IsStopped() const { return m_StopCount != 0; }
    // Seconds since the origin (paused spans excluded), the counter's absolute
    // time, and the time since the previous sample (0 when it went back).
    void Sample(double& total, double& absolute, double& delta);

private:
    uint64_t Now() const;

    CounterSource m_Counter;
    uint64_t m_Frequency = 1;
    uint64_t m_Origin = 0;
    uint64_t m_StopCount = 0;
    uint64_t m_LastCount = 0;
};
} // namespace ox
