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
    m_touch.Clear();
}

void CTapGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (GetState() == EGestureState::Recognized || IsFinal())
        return;
    if (!m_touch.Follows(touch))
    {
        Fail();
        return;
    }
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        m_touch.Begin(touch);
        m_info.position = touch.position;
        break;
    case ETouchPhase::Moved:
        if (GetState() == EGestureState::Possible && m_touch.began &&
            (m_touch.DistanceFrom(touch.position) > m_maxDistance ||
             m_touch.Older(touch.time, kTapMilliseconds)))
            Fail();
        break;
    case ETouchPhase::Ended:
        if (GetState() != EGestureState::Possible)
            break;
        if (m_touch.began && m_touch.DistanceFrom(touch.position) <= m_maxDistance &&
            !m_touch.Older(touch.time, kTapMilliseconds))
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
    if (GetState() == EGestureState::Possible && m_touch.Older(now, kTapMilliseconds))
        Fail();
}

void CTapGestureRecognizer::OnStart()
{
    SetState(EGestureState::Recognized);
    m_info.position = m_touch.start;
    ReportTap(m_touch.start);
}
} // namespace ox
