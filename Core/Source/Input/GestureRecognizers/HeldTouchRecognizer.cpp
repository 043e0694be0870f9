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
    m_touchId = -1;
    m_began = false;
}

bool CHeldTouchRecognizer::IsHeldLongEnough(uint32_t now) const
{
    return m_holdMilliseconds == 0 || Gesture::Elapsed(m_startTime, now) > m_holdMilliseconds;
}

void CHeldTouchRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    if (m_touchId == -1)
        m_touchId = touch.touchId;
    if (touch.touchId != m_touchId)
    {
        FailOrCancel();
        return;
    }
    const bool inPlace = Gesture::Distance(touch.position, m_start) <= m_maxDistance;
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        m_began = true;
        m_start = touch.position;
        m_startTime = touch.time;
        m_info.position = touch.position;
        SetState(IsHeldLongEnough(touch.time) ? EGestureState::Waiting : EGestureState::Possible);
        break;
    case ETouchPhase::Moved:
        if (!m_began)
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
    if (GetState() == EGestureState::Possible && m_began && IsHeldLongEnough(now))
        SetState(EGestureState::Waiting);
}

void CHeldTouchRecognizer::OnStart()
{
    SetState(EGestureState::Began);
    m_info.position = m_start;
    ReportBegan();
}
} // namespace ox
