#pragma once

#include "Input/IGestureRecognizer.h"
#include "TwoFingerTracker.h"

namespace ox
{
// Two fingers whose distance changes by more than 0.1 cm; reports the scale
// against the distance when the pinch began. Lifting a finger ends it and
// makes it possible again.
class CPinchGestureRecognizer final : public IGestureRecognizer
{
public:
    CPinchGestureRecognizer();
    CGestureTypeSet GetRequiredFailures() const override { return {EGestureType::Drag}; }
    CGestureTypeSet GetSimultaneousTypes() const override { return {EGestureType::Rotation}; }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;
    void UpdateScale();

    SPinchGestureEventInfo m_info;
    STwoFingerTracker m_fingers;
    float m_minChange;
};
} // namespace ox
