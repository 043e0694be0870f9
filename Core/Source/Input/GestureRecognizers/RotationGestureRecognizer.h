#pragma once

#include "TwoFingerGestureRecognizer.h"

namespace ox
{
// Two fingers whose connecting line turns by more than 10 degrees; reports
// the angle since the rotation began (clockwise on screen is positive).
class CRotationGestureRecognizer final : public CTwoFingerGestureRecognizer
{
public:
    CRotationGestureRecognizer();
    CGestureTypeSet GetSimultaneousTypes() const override { return {EGestureType::Pinch}; }

private:
    SGestureEventInfo& Record() override { return m_info; }
    bool HasChangedEnough() const override;
    void UpdateRecord() override;
    void StartRecord() override;

    SRotationGestureEventInfo m_info;
};
} // namespace ox
