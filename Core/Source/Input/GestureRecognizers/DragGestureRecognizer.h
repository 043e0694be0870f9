#pragma once

#include "Input/IGestureRecognizer.h"
#include "TrackedTouch.h"

namespace ox
{
// One finger that moves beyond 0.1 cm within a second, once Tap, LongPress
// and Press have given up. A second finger resting within 0.5 cm of where
// it landed is tolerated while the drag runs.
class CDragGestureRecognizer : public IGestureRecognizer
{
public:
    CDragGestureRecognizer();
    CGestureTypeSet GetRequiredFailures() const override;
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;
    void Cancel() override;
    vec2 GetReportPosition() const override { return m_info.startPosition; }

protected:
    CDragGestureRecognizer(EGestureType type, bool needsConfirmation);
    // Forgets the touches and returns to Possible.
    void ResetTracking();
    int32_t SecondTouchId() const { return m_second.id; }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;
    void OnFailed() override { ReportFailed(); }
    void Follow(const STouchEventInfo& touch);

    SDragGestureEventInfo m_info;
    float m_startDistance;
    float m_secondFingerDistance;
    STrackedTouch m_touch;
    STrackedTouch m_second;
    vec2 m_current;
    vec2 m_currentVelocity;
};
} // namespace ox
