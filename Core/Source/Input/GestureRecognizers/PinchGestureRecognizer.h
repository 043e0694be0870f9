#pragma once

#include "TwoFingerGestureRecognizer.h"

namespace ox
{
// Two fingers whose distance changes by more than 0.1 cm; reports the scale
// against the distance when the pinch began. Lifting a finger ends it and
// makes it possible again.
class CPinchGestureRecognizer final : public CTwoFingerGestureRecognizer
{
public:
    CPinchGestureRecognizer();
    CGestureTypeSet GetRequiredFailures() const override { return {EGestureType::Drag}; }
    CGestureTypeSet GetSimultaneousTypes() const override { return {EGestureType::Rotation}; }

private:
    SGestureEventInfo& Record() override { return m_info; }
    bool HasChangedEnough() const override;
    void UpdateRecord() override;
    void StartRecord() override;
    void AfterEnded(STwoFingerTracker::ESlot slot) override;

    SPinchGestureEventInfo m_info;
    float m_minChange;
};
} // namespace ox
