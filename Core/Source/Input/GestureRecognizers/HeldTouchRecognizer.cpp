#include "HeldTouchRecognizer.h"

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

namespace ox
{
CHeldTouchRecognizer::CHeldTouchRecognizer(EGestureType type, uint32_t holdMilliseconds)
    : IGestureRecognizer(type, false, false), m_holdMilliseconds(holdMilliseconds),
      m_maxDistance(0.5f * PixelsPerCentimetre())
{
    m_info.type = type;
}

void CHeldTouchRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_touch.Clear();
}

bool CHeldTouchRecognizer::IsHeldLongEnough(uint32_t now) const
{
    return m_holdMilliseconds == 0 || m_touch.Older(now, m_holdMilliseconds);
}

void CHeldTouchRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    if (!m_touch.Follows(touch))
    {
        FailOrCancel();
        return;
    }
    const bool inPlace = m_touch.DistanceFrom(touch.position) <= m_maxDistance;
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        m_touch.Begin(touch);
        m_info.position = touch.position;
        SetState(IsHeldLongEnough(touch.time) ? EGestureState::Waiting : EGestureState::Possible);
        break;
    case ETouchPhase::Moved:
        if (!m_touch.began)
            break;
        if (!inPlace)
            FailOrCancel();
        else if (GetState() == EGestureState::Possible && IsHeldLongEnough(touch.time))
            SetState(EGestureState::Waiting);
        break;
    case ETouchPhase::Ended:
        if (IsRunning() && inPlace)
        {
            SetState(EGestureState::Ended);
            ReportEnded();
        }
        else
        {
            FailOrCancel();
        }
        break;
    case ETouchPhase::Cancelled:
        FailOrCancel();
        break;
    }
}

void CHeldTouchRecognizer::TimeTick(uint32_t now)
{
    if (GetState() == EGestureState::Possible && m_touch.began && IsHeldLongEnough(now))
        SetState(EGestureState::Waiting);
}

void CHeldTouchRecognizer::OnStart()
{
    SetState(EGestureState::Began);
    m_info.position = m_touch.start;
    ReportBegan();
}
} // namespace ox
