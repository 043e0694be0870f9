#include "SecondDragGestureRecognizer.h"

#include "Input/LowInputEvent.h"

namespace ox
{
CSecondDragGestureRecognizer::CSecondDragGestureRecognizer()
    : CDragGestureRecognizer(EGestureType::SecondDrag, true)
{
}

bool CSecondDragGestureRecognizer::IsFinished() const
{
    return GetState() == EGestureState::Possible || CDragGestureRecognizer::IsFinished();
}

CGestureTypeSet CSecondDragGestureRecognizer::GetRequiredFailures() const
{
    return {EGestureType::Tap, EGestureType::Drag, EGestureType::Grab, EGestureType::LongPress,
            EGestureType::Press};
}

void CSecondDragGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (m_active)
        CDragGestureRecognizer::AddTouchEvent(touch);
    if ((touch.phase == ETouchPhase::Ended || touch.phase == ETouchPhase::Cancelled) &&
        touch.touchId != SecondTouchId())
    {
        m_active = true;
        ResetTracking();
    }
}

void CSecondDragGestureRecognizer::Reset()
{
    CDragGestureRecognizer::Reset();
    m_active = false;
}
} // namespace ox
