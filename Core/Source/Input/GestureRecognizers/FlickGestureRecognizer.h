#pragma once

#include "Input/IGestureRecognizer.h"
#include "TrackedTouch.h"

namespace ox
{
// A quick straight swipe: beyond 0.2 cm, within a second, turning less than
// 30 degrees; reported with its velocity from the moment it was armed.
class CFlickGestureRecognizer final : public IGestureRecognizer
{
public:
    CFlickGestureRecognizer();
    CGestureTypeSet GetRequiredFailures() const override { return {EGestureType::Tap}; }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;
    void Cancel() override { CancelOneShot(); }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;

    SVelocityGestureEventInfo m_info;
    float m_armDistance;
    STrackedTouch m_touch;
    bool m_armed = false;
    vec2 m_armPosition;
    uint32_t m_armTime = 0;
    float m_direction = 0.0f;
};
} // namespace ox
