#pragma once

#include "Input/IGestureRecognizer.h"
#include "TwoFingerTracker.h"

namespace ox
{
// Two fingers whose connecting line turns by more than 10 degrees; reports
// the angle since the rotation began (clockwise on screen is positive).
class CRotationGestureRecognizer final : public IGestureRecognizer
{
public:
    CRotationGestureRecognizer();
    CGestureTypeSet GetSimultaneousTypes() const override { return {EGestureType::Pinch}; }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;
    void UpdateRotation();

    SRotationGestureEventInfo m_info;
    STwoFingerTracker m_fingers;
};
} // namespace ox
