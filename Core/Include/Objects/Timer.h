#pragma once

// A timer child: counts its interval during the per-frame update, fires
// "OnUpdated" on every update while it runs and "OnTimer" (with itself as
// argument) when the interval has elapsed; then it starts over when looped,
// else it stops and, with auto delete, removes itself.
//
// Minimal: holds only what the object model uses of timers; the scene-object
// subsystem completes it.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"

namespace ox
{
class CTimer : public CHierarchyObject, public ITimerRole
{
    OX_RTTI_CLASS(CTimer, CHierarchyObject)
public:
    void SetTimerSettings(float interval, bool looped, bool useFastForward, bool autoDelete) override;
    void StartTimer() override;
    void StopTimer() override;

    bool IsRunning() const { return m_Running; }

    void Update(float deltaTime) override;
    // While running with "Use Fast Forward": the time left of the interval.
    bool CanFastForward(float& time) override;
    // Finishes the running interval at once.
    void FastForward() override;

private:
    // The interval is over: "OnTimer", then a new round or the end.
    void Elapse();

    float m_Interval = 1.0f;
    bool m_Looped = false;
    bool m_UseFastForward = false;
    bool m_AutoDelete = false;
    bool m_Running = false;
    float m_Elapsed = 0.0f;
    // Changes with every start, so that a callback that restarted the timer
    // is noticed.
    uint32_t m_Run = 0;
};
} // namespace ox
