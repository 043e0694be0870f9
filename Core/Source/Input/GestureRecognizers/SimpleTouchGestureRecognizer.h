#pragma once

#include "Input/IGestureRecognizer.h"

namespace ox
{
// Follows one finger from the moment it lands until it lifts.
class CSimpleTouchGestureRecognizer final : public IGestureRecognizer
{
public:
    CSimpleTouchGestureRecognizer() : IGestureRecognizer(EGestureType::SimpleTouch, false, false)
    {
        m_info.type = EGestureType::SimpleTouch;
    }
    CGestureTypeSet GetSimultaneousTypes() const override
    {
        return {EGestureType::Tap,   EGestureType::Drag,      EGestureType::Grab, EGestureType::FirstTouch,
                EGestureType::Flick, EGestureType::LongPress, EGestureType::Press};
    }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void Reset() override
    {
        IGestureRecognizer::Reset();
        m_touchId = -1;
    }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;

    SGestureEventInfo m_info;
    int32_t m_touchId = -1;
    vec2 m_start;
    vec2 m_current;
};
} // namespace ox
