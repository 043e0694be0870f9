#include "GrabGestureRecognizer.h"

#include "Input/LowInputEvent.h"

namespace ox
{
CGrabGestureRecognizer::CGrabGestureRecognizer() : IGestureRecognizer(EGestureType::Grab, false, false)
{
    m_info.type = EGestureType::Grab;
}

void CGrabGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_tap.Reset();
    m_drag.Reset();
    m_touch.Clear();
    m_info.doNotDrop = false;
}

void CGrabGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    if (!m_touch.Follows(touch))
    {
        FailOrCancel();
        return;
    }

    if (GetState() == EGestureState::Possible)
    {
        m_tap.AddTouchEvent(touch);
        if (m_tap.GetState() == EGestureState::Waiting)
        {
            m_info.position = touch.position;
            m_info.tapPosition = m_tap.GetReportPosition();
            m_tap.Reset();
            SetState(EGestureState::Waiting);
        }
        else if (m_tap.GetState() == EGestureState::Failed || m_tap.GetState() == EGestureState::Cancelled)
        {
            Fail();
        }
    }
    else if (IsRunning())
    {
        WhileGrabbed(touch);
    }

    if (touch.phase == ETouchPhase::Ended || touch.phase == ETouchPhase::Cancelled)
        m_touch.Clear();
}

void CGrabGestureRecognizer::WhileGrabbed(const STouchEventInfo& touch)
{
    if (touch.phase == ETouchPhase::Began)
    {
        m_tap.Reset();
        m_drag.Reset();
    }
    m_tap.AddTouchEvent(touch);
    m_drag.AddTouchEvent(touch);
    if (m_drag.GetState() == EGestureState::Waiting && m_tap.GetState() == EGestureState::Failed)
    {
        Cancel();
        return;
    }
    if (m_tap.GetState() != EGestureState::Waiting)
        return;

    // The second tap: the drop.
    m_info.position = touch.position;
    m_info.doNotDrop = false;
    m_info.reservedVector = {};
    m_info.reservedValue = 0;
    SetState(EGestureState::Ended);
    ReportEnded();
    m_tap.Reset();
    if (m_info.doNotDrop)
    {
        // The drop was refused: the object stays grabbed.
        SetState(EGestureState::Updated);
        m_info.doNotDrop = false;
    }
}

void CGrabGestureRecognizer::TimeTick(uint32_t now)
{
    m_tap.TimeTick(now);
}

void CGrabGestureRecognizer::OnStart()
{
    SetState(EGestureState::Began);
    m_info.reservedVector = {};
    ReportBegan();
}

void CGrabGestureRecognizer::Cancel()
{
    if (!IsRunning())
    {
        IGestureRecognizer::Cancel();
        return;
    }
    m_info.doNotDrop = false;
    m_info.reservedVector = {};
    IGestureRecognizer::Cancel();
    if (m_info.doNotDrop)
        Assert("m_grabInfo.doNotDrop == false", __func__);
    m_info.doNotDrop = false;
}
} // namespace ox
