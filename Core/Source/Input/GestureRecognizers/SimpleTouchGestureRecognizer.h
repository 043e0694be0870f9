#pragma once

#include "Input/IGestureRecognizer.h"
#include "TrackedTouch.h"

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
        m_touch.Clear();
    }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;

    SGestureEventInfo m_info;
    STrackedTouch m_touch;
    vec2 m_current;
};
} // namespace ox
