#include "TwoFingerGestureRecognizer.h"

namespace ox
{
namespace
{
constexpr uint32_t kSecondFingerMilliseconds = 1000;
constexpr float kMinFingerDistance = 1.0f;
} // namespace

CTwoFingerGestureRecognizer::CTwoFingerGestureRecognizer(EGestureType type, const char* orphanAssertion)
    : IGestureRecognizer(type, false, false), m_orphanAssertion(orphanAssertion)
{
}

void CTwoFingerGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_fingers.Clear();
    StartRecord();
}

void CTwoFingerGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (IsFinal())
        return;
    bool orphan = false;
    const STwoFingerTracker::ESlot slot = m_fingers.Claim(touch.touchId, orphan);
    if (orphan)
        Assert(m_orphanAssertion, __func__);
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
            else if (HasChangedEnough())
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
            UpdateRecord();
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
            UpdateRecord();
            SetState(EGestureState::Ended);
            ReportEnded();
            AfterEnded(slot);
        }
        break;
    }
}

void CTwoFingerGestureRecognizer::TimeTick(uint32_t now)
{
    if (GetState() == EGestureState::Possible && m_fingers.HasTwo() &&
        Gesture::Elapsed(m_fingers.secondTime, now) > kSecondFingerMilliseconds)
        Fail();
}

void CTwoFingerGestureRecognizer::OnStart()
{
    // Fingers that came together while it waited have no distance or
    // direction to measure against (a pinch's scale would be x / 0).
    if (m_fingers.CurrentDistance() < kMinFingerDistance)
    {
        Fail();
        return;
    }
    m_fingers.Rebase();
    StartRecord();
    SetState(EGestureState::Began);
    ReportBegan();
}
} // namespace ox
