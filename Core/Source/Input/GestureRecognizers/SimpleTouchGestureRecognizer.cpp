#include "SimpleTouchGestureRecognizer.h"

#include "Input/LowInputEvent.h"

namespace ox
{
void CSimpleTouchGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    if (!m_touch.Follows(touch))
    {
        FailOrCancel();
        return;
    }
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        m_touch.Begin(touch);
        m_current = touch.position;
        m_info.position = touch.position;
        m_info.pressure = touch.pressure;
        SetState(EGestureState::Waiting);
        break;
    case ETouchPhase::Moved:
        m_current = touch.position;
        if (IsRunning())
        {
            SetState(EGestureState::Updated);
            m_info.position = touch.position;
            m_info.pressure = touch.pressure;
            ReportUpdated();
        }
        break;
    case ETouchPhase::Ended:
        if (IsRunning())
        {
            SetState(EGestureState::Ended);
            m_info.position = touch.position;
            m_info.pressure = 0.0f;
            ReportEnded();
        }
        else
        {
            SetState(EGestureState::Failed);
        }
        break;
    case ETouchPhase::Cancelled:
        if (IsRunning())
            Cancel();
        else
            SetState(EGestureState::Failed);
        break;
    }
}

void CSimpleTouchGestureRecognizer::OnStart()
{
    SetState(EGestureState::Began);
    m_info.position = m_touch.start;
    ReportBegan();
    if (!(m_current == m_touch.start))
    {
        SetState(EGestureState::Updated);
        m_info.position = m_current;
        ReportUpdated();
    }
}
} // namespace ox
