#include "SlideGestureRecognizer.h"

#include "Input/LowInputEvent.h"

namespace ox
{
void CSlideGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    m_info.position = touch.position;
    m_info.time = touch.time;
    m_info.velocity = touch.velocity;
    if (touch.phase == ETouchPhase::Moved)
    {
        m_info.state = EGestureState::Updated;
        ReportUpdated();
    }
    else if (touch.phase == ETouchPhase::Ended || touch.phase == ETouchPhase::Cancelled)
    {
        SetState(EGestureState::Ended);
        ReportEnded();
    }
}
} // namespace ox
