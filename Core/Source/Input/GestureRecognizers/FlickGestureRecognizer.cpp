#include "FlickGestureRecognizer.h"

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

#include <cmath>

namespace ox
{
namespace
{
constexpr uint32_t kFlickMilliseconds = 1000;
constexpr float kMaxTurn = 0.5236f;
constexpr float kMinSeconds = 0.001f;

float Direction(const vec2& from, const vec2& to)
{
    return Gesture::Positive(std::atan2(to.y - from.y, to.x - from.x));
}
} // namespace

CFlickGestureRecognizer::CFlickGestureRecognizer()
    : IGestureRecognizer(EGestureType::Flick, true, false), m_armDistance(0.2f * PixelsPerCentimetre())
{
    m_info.type = EGestureType::Flick;
}

void CFlickGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_touch.Clear();
    m_armed = false;
    m_info.velocity = {};
}

void CFlickGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (GetState() != EGestureState::Possible)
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
        break;
    case ETouchPhase::Moved:
        if (!m_touch.began)
            break;
        if (m_touch.Older(touch.time, kFlickMilliseconds))
        {
            Fail();
        }
        else if (!m_armed)
        {
            if (m_touch.DistanceFrom(touch.position) > m_armDistance)
            {
                m_armed = true;
                m_armPosition = touch.position;
                m_armTime = touch.time;
                m_direction = Direction(m_touch.start, touch.position);
            }
        }
        else if (std::fabs(Gesture::Wrap(std::fabs(Direction(m_touch.start, touch.position) - m_direction))) >
                 kMaxTurn)
        {
            Fail();
        }
        break;
    case ETouchPhase::Ended:
    {
        if (!m_touch.began || !m_armed || m_touch.Older(touch.time, kFlickMilliseconds))
        {
            Fail();
            break;
        }
        const float seconds = static_cast<float>(Gesture::Elapsed(m_armTime, touch.time)) / 1000.0f;
        const vec2 travel = Gesture::Sub(touch.position, m_armPosition);
        m_info.velocity = seconds < kMinSeconds ? vec2{} : vec2{travel.x / seconds, travel.y / seconds};
        SetState(EGestureState::Waiting);
        break;
    }
    case ETouchPhase::Cancelled:
        SetState(EGestureState::Failed);
        break;
    }
}

void CFlickGestureRecognizer::TimeTick(uint32_t now)
{
    if (GetState() == EGestureState::Possible && m_touch.Older(now, kFlickMilliseconds))
        Fail();
}

void CFlickGestureRecognizer::OnStart()
{
    SetState(EGestureState::Recognized);
    m_info.position = m_touch.start;
    ReportRecognized();
}
} // namespace ox
