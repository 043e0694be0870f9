#include "DragGestureRecognizer.h"

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

namespace ox
{
namespace
{
constexpr uint32_t kDragStartMilliseconds = 1000;
}

CDragGestureRecognizer::CDragGestureRecognizer() : CDragGestureRecognizer(EGestureType::Drag, false) {}

CDragGestureRecognizer::CDragGestureRecognizer(EGestureType type, bool needsConfirmation)
    : IGestureRecognizer(type, false, needsConfirmation), m_startDistance(0.1f * PixelsPerCentimetre()),
      m_secondFingerDistance(0.5f * PixelsPerCentimetre())
{
    m_info.type = EGestureType::Drag;
}

CGestureTypeSet CDragGestureRecognizer::GetRequiredFailures() const
{
    return {EGestureType::Tap, EGestureType::LongPress, EGestureType::Press};
}

void CDragGestureRecognizer::ResetTracking()
{
    IGestureRecognizer::Reset();
    m_touch.Clear();
    m_second.Clear();
    m_info.delta = {};
    m_info.velocity = {};
}

void CDragGestureRecognizer::Reset()
{
    ResetTracking();
}

void CDragGestureRecognizer::Follow(const STouchEventInfo& touch)
{
    m_current = touch.position;
    m_currentVelocity = touch.velocity;
    m_info.position = touch.position;
    m_info.velocity = touch.velocity;
    m_info.pressure = touch.pressure;
}

void CDragGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    if (!m_touch.Follows(touch))
    {
        if (m_second.id == -1)
        {
            m_second.Follows(touch); // the first foreign touch becomes the second
            m_second.Begin(touch);
        }
        if (IsPending())
            Fail();
        else if (!m_second.Follows(touch) || m_second.DistanceFrom(touch.position) > m_secondFingerDistance)
            Cancel();
        return;
    }

    switch (touch.phase)
    {
    case ETouchPhase::Began:
        SetState(EGestureState::Possible);
        m_touch.Begin(touch);
        m_info.startPosition = touch.position;
        Follow(touch);
        m_info.velocity = m_currentVelocity = {};
        break;
    case ETouchPhase::Moved:
        if (GetState() == EGestureState::Possible)
        {
            Follow(touch);
            // A drag that failed on time stays failed, whatever the distance.
            if (m_touch.Older(touch.time, kDragStartMilliseconds))
                Fail();
            else if (Gesture::Distance(touch.position, m_info.startPosition) > m_startDistance)
                SetState(EGestureState::Waiting);
        }
        else if (GetState() == EGestureState::Waiting)
        {
            Follow(touch);
        }
        else if (IsRunning())
        {
            SetState(EGestureState::Updated);
            m_info.delta = Gesture::Sub(touch.position, m_info.position);
            Follow(touch);
            ReportUpdated();
        }
        break;
    case ETouchPhase::Ended:
        if (IsPending())
        {
            Fail();
        }
        else if (IsRunning())
        {
            SetState(EGestureState::Ended);
            m_info.delta = Gesture::Sub(touch.position, m_info.position);
            Follow(touch);
            m_info.pressure = 0.0f;
            ReportEnded();
        }
        break;
    case ETouchPhase::Cancelled:
        FailOrCancel();
        break;
    }
}

void CDragGestureRecognizer::TimeTick(uint32_t now)
{
    if (GetState() == EGestureState::Possible && m_touch.Older(now, kDragStartMilliseconds))
        Fail();
}

void CDragGestureRecognizer::OnStart()
{
    SetState(EGestureState::Began);
    m_info.position = m_info.startPosition;
    m_info.delta = {};
    m_info.velocity = {};
    ReportBegan();
    if (!(m_current == m_info.startPosition))
    {
        SetState(EGestureState::Updated);
        m_info.position = m_current;
        m_info.delta = Gesture::Sub(m_current, m_info.startPosition);
        m_info.velocity = m_currentVelocity;
        ReportUpdated();
    }
}

void CDragGestureRecognizer::Cancel()
{
    if (IsRunning())
    {
        m_info.delta = {};
        m_info.velocity = {};
    }
    IGestureRecognizer::Cancel();
}
} // namespace ox
