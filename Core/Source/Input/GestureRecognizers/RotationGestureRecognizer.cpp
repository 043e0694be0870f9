#include "RotationGestureRecognizer.h"

#include <cmath>

namespace ox
{
namespace
{
constexpr uint32_t kSecondFingerMilliseconds = 1000;
constexpr float kMinFingerDistance = 1.0f;
constexpr float kStartAngle = 0.17453294f;

// The angle of the line from the first finger to the second, 0..2 pi, with
// y pointing up.
float FingerAngle(const vec2& first, const vec2& second)
{
    return Gesture::Positive(std::atan2(-(second.y - first.y), second.x - first.x));
}
} // namespace

CRotationGestureRecognizer::CRotationGestureRecognizer()
    : IGestureRecognizer(EGestureType::Rotation, false, false)
{
    m_info.type = EGestureType::Rotation;
}

void CRotationGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_fingers.Clear();
    m_info.rotation = m_info.rotationChange = 0.0f;
}

void CRotationGestureRecognizer::UpdateRotation()
{
    const float previous = m_info.rotation;
    m_info.position = m_fingers.Midpoint();
    // Differences are taken into -pi..pi, so crossing the zero direction
    // does not jump by a full turn.
    m_info.rotation = Gesture::Wrap(FingerAngle(m_fingers.start1, m_fingers.start2) -
                                    FingerAngle(m_fingers.current1, m_fingers.current2));
    m_info.rotationChange = Gesture::Wrap(m_info.rotation - previous);
}

void CRotationGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    bool orphan = false;
    const STwoFingerTracker::ESlot slot = m_fingers.Claim(touch.touchId, orphan);
    if (orphan)
        Assert("m_rotTouchCode2 == -1", __func__);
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
            else if (std::fabs(Gesture::Wrap(FingerAngle(m_fingers.current1, m_fingers.current2) -
                                             FingerAngle(m_fingers.start1, m_fingers.start2))) > kStartAngle)
                SetState(EGestureState::Waiting);
        }
        else if (IsRunning())
        {
            SetState(EGestureState::Updated);
            if (m_fingers.CurrentDistance() < kMinFingerDistance)
            {
                Cancel();
                return;
            }
            UpdateRotation();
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
            UpdateRotation();
            SetState(EGestureState::Ended);
            ReportEnded();
        }
        break;
    }
}

void CRotationGestureRecognizer::TimeTick(uint32_t now)
{
    if (GetState() == EGestureState::Possible && m_fingers.HasTwo() &&
        Gesture::Elapsed(m_fingers.secondTime, now) > kSecondFingerMilliseconds)
        Fail();
}

void CRotationGestureRecognizer::OnStart()
{
    if (m_fingers.CurrentDistance() < kMinFingerDistance)
    {
        Fail();
        return;
    }
    m_fingers.Rebase();
    m_info.rotation = m_info.rotationChange = 0.0f;
    m_info.position = m_fingers.Midpoint();
    SetState(EGestureState::Began);
    ReportBegan();
}
} // namespace ox
