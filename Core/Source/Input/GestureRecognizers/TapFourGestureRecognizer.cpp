#include "TapFourGestureRecognizer.h"

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

namespace ox
{
namespace
{
constexpr uint32_t kFourTapMilliseconds = 600;
}

CTapFourGestureRecognizer::CTapFourGestureRecognizer()
    : IGestureRecognizer(EGestureType::FourTap, true, false), m_maxDistance(0.4f * PixelsPerCentimetre())
{
    m_info.type = EGestureType::FourTap;
}

void CTapFourGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_slots = {};
    m_seen = 0;
}

bool CTapFourGestureRecognizer::IsWithinLimits(const SSlot& slot, const STouchEventInfo& touch) const
{
    return Gesture::Distance(touch.position, slot.start) <= m_maxDistance &&
           Gesture::Elapsed(slot.startTime, touch.time) <= kFourTapMilliseconds;
}

void CTapFourGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (GetState() == EGestureState::Recognized || GetState() == EGestureState::Failed)
        return;
    SSlot* slot = nullptr;
    for (size_t i = 0; i < m_seen; ++i)
        if (m_slots[i].touchId == touch.touchId)
            slot = &m_slots[i];
    if (!slot)
    {
        if (touch.phase != ETouchPhase::Began)
            return;
        if (m_seen == m_slots.size())
        {
            Fail();
            return;
        }
        slot = &m_slots[m_seen++];
        slot->touchId = touch.touchId;
        slot->start = touch.position;
        slot->startTime = touch.time;
        return;
    }
    switch (touch.phase)
    {
    case ETouchPhase::Began:
        break;
    case ETouchPhase::Moved:
        if (!IsWithinLimits(*slot, touch))
            Fail();
        break;
    case ETouchPhase::Ended:
        if (m_seen < m_slots.size() || !IsWithinLimits(*slot, touch))
            Fail();
        else if (GetState() == EGestureState::Possible)
            SetState(EGestureState::Waiting);
        break;
    case ETouchPhase::Cancelled:
        SetState(EGestureState::Failed);
        break;
    }
}

void CTapFourGestureRecognizer::TimeTick(uint32_t now)
{
    if (GetState() != EGestureState::Possible)
        return;
    for (size_t i = 0; i < m_seen; ++i)
        if (Gesture::Elapsed(m_slots[i].startTime, now) > kFourTapMilliseconds)
        {
            Fail();
            return;
        }
}

void CTapFourGestureRecognizer::OnStart()
{
    SetState(EGestureState::Recognized);
    m_info.position = m_slots[0].start;
    ReportRecognized();
}
} // namespace ox
