#include "FirstTouchGestureRecognizer.h"

#include "Input/LowInputEvent.h"

namespace ox
{
void CFirstTouchGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (GetState() == EGestureState::Possible && touch.phase == ETouchPhase::Began)
    {
        m_info.position = touch.position;
        SetState(EGestureState::Waiting);
    }
}
} // namespace ox
