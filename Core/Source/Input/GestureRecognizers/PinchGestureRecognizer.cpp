#include "PinchGestureRecognizer.h"

#include <cmath>

namespace ox
{
namespace
{
constexpr uint32_t kSecondFingerMilliseconds = 1000;
constexpr float kMinFingerDistance = 1.0f;
} // namespace

CPinchGestureRecognizer::CPinchGestureRecognizer()
    : IGestureRecognizer(EGestureType::Pinch, false, false), m_minChange(0.1f * PixelsPerCentimetre())
{
    m_info.type = EGestureType::Pinch;
}

void CPinchGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_fingers.Clear();
    m_info.scale = m_info.scaleChange = 1.0f;
}

void CPinchGestureRecognizer::UpdateScale()
{
    const float previous = m_info.scale;
    m_info.position = m_fingers.Midpoint();
    m_info.scale = m_fingers.CurrentDistance() / m_fingers.StartDistance();
    m_info.scaleChange = previous != 0.0f ? m_info.scale / previous : 1.0f;
}

void CPinchGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    bool orphan = false;
    const STwoFingerTracker::ESlot slot = m_fingers.Claim(touch.touchId, orphan);
    if (orphan)
        Assert("m_pinchTouchCode2 == -1", __func__);
    if (slot == STwoFingerTracker::ESlot::Unknown)
    {
        FailOrCancel();
        return;
    }

    switch (touch.phase)
    {
    case ETouchPhase::Began:
        m_fingers.Begin(slot, touch);
        SetState(EGestureState::Possible);
        break;
    case ETouchPhase::Moved:
        m_fingers.Move(slot, touch.position);
        if (GetState() == EGestureState::Possible && m_fingers.HasTwo())
        {
            if (Gesture::Elapsed(m_fingers.secondTime, touch.time) > kSecondFingerMilliseconds ||
                m_fingers.StartDistance() < kMinFingerDistance ||
                m_fingers.CurrentDistance() < kMinFingerDistance)
                Fail();
            else if (std::fabs(m_fingers.CurrentDistance() - m_fingers.StartDistance()) > m_minChange)
                SetState(EGestureState::Waiting);
        }
        else if (IsRunning())
        {
            SetState(EGestureState::Updated);
            if (m_fingers.CurrentDistance() < kMinFingerDistance)
            {
                m_info.position = m_fingers.Midpoint();
                Cancel();
                return;
            }
            UpdateScale();
            ReportUpdated();
        }
        break;
    case ETouchPhase::Ended:
    case ETouchPhase::Cancelled:
        if (IsPending())
        {
            Fail();
        }
        else if (touch.phase == ETouchPhase::Cancelled)
        {
            Cancel();
        }
        else
        {
            m_fingers.Move(slot, touch.position);
            UpdateScale();
            SetState(EGestureState::Ended);
            ReportEnded();
            m_fingers.Release(slot);
            SetState(EGestureState::Possible);
        }
        break;
    }
}

void CPinchGestureRecognizer::TimeTick(uint32_t now)
{
    if (GetState() == EGestureState::Possible && m_fingers.HasTwo() &&
        Gesture::Elapsed(m_fingers.secondTime, now) > kSecondFingerMilliseconds)
        Fail();
}

void CPinchGestureRecognizer::OnStart()
{
    // Fingers that came together while it waited would give a scale of x / 0.
    if (m_fingers.CurrentDistance() < kMinFingerDistance)
    {
        Fail();
        return;
    }
    m_fingers.Rebase();
    m_info.scale = m_info.scaleChange = 1.0f;
    m_info.position = m_fingers.Midpoint();
    SetState(EGestureState::Began);
    ReportBegan();
}
} // namespace ox
