#include "TapGestureRecognizer.h"

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

namespace ox
{
namespace
{
constexpr uint32_t kTapMilliseconds = 600;
}

CTapGestureRecognizer::CTapGestureRecognizer()
    : IGestureRecognizer(EGestureType::Tap, true, false), m_maxDistance(0.4f * PixelsPerCentimetre())
{
    m_info.type = EGestureType::Tap;
}

void CTapGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_touchId = -1;
    m_began = false;
}

void CTapGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (GetState() == EGestureState::Recognized || IsFinal())
        return;
    if (m_touchId == -1)
        m_touchId = touch.touchId;
    if (touch.touchId != m_touchId)
    {
        Fail();
        return;
    }
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        m_began = true;
        m_start = touch.position;
        m_startTime = touch.time;
        m_info.position = touch.position;
        break;
    case ETouchPhase::Moved:
        if (GetState() == EGestureState::Possible && m_began &&
            (Gesture::Distance(touch.position, m_start) > m_maxDistance ||
             Gesture::Elapsed(m_startTime, touch.time) > kTapMilliseconds))
            Fail();
        break;
    case ETouchPhase::Ended:
        if (GetState() != EGestureState::Possible)
            break;
        if (m_began && Gesture::Distance(touch.position, m_start) <= m_maxDistance &&
            Gesture::Elapsed(m_startTime, touch.time) <= kTapMilliseconds)
            SetState(EGestureState::Waiting);
        else
            Fail();
        break;
    case ETouchPhase::Cancelled:
        SetState(EGestureState::Failed);
        break;
    }
}

void CTapGestureRecognizer::TimeTick(uint32_t now)
{
    if (GetState() == EGestureState::Possible && m_began &&
        Gesture::Elapsed(m_startTime, now) > kTapMilliseconds)
        Fail();
}

void CTapGestureRecognizer::OnStart()
{
    SetState(EGestureState::Recognized);
    m_info.position = m_start;
    ReportTap(m_start);
}
} // namespace ox
