#include "Host/Timer.h"

#include "Utilities/Log.h"

#include <SDL.h>

namespace ox
{
Timer::Timer(CounterSource counter, uint64_t frequency) : m_Counter(std::move(counter))
{
    if (!m_Counter)
    {
        m_Counter = [] { return static_cast<uint64_t>(SDL_GetPerformanceCounter()); };
        frequency = SDL_GetPerformanceFrequency();
    }
    m_Frequency = frequency == 0 ? 1 : frequency;
    // A new timer is stopped; the main loop resets it before the first frame.
    m_Origin = m_StopCount = m_LastCount = Now();
}

uint64_t Timer::Now() const
{
    // 0 marks a running timer, so a counter reading 0 is taken as 1.
    const uint64_t now = m_Counter();
    return now == 0 ? 1 : now;
}

void Timer::Reset()
{
    OX_LOG_DEBUG("Timer::Reset", 0, "Timer was reseted.");
    m_Origin = m_LastCount = Now();
    m_StopCount = 0;
}

void Timer::Stop()
{
    if (IsStopped())
        return;
    OX_LOG_DEBUG("Timer::Stop", 0, "Timer was stopped.");
    m_StopCount = m_LastCount = Now();
}

void Timer::Start()
{
    if (!IsStopped())
        return;
    OX_LOG_DEBUG("Timer::Start", 0, "Timer was started.");
    const uint64_t now = Now();
    m_Origin += now - m_StopCount;
    m_LastCount = now;
    m_StopCount = 0;
}

void Timer::Sample(double& total, double& absolute, double& delta)
{
    const uint64_t now = IsStopped() ? m_StopCount : Now();
    const auto frequency = static_cast<double>(m_Frequency);
    const auto step = static_cast<int64_t>(now - m_LastCount);
    delta = step > 0 ? static_cast<double>(step) / frequency : 0.0;
    m_LastCount = now;
    total = static_cast<double>(static_cast<int64_t>(now - m_Origin)) / frequency;
    absolute = static_cast<double>(now) / frequency;
}
} // namespace ox
