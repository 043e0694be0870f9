#include "PinchGestureRecognizer.h"

#include <cmath>

namespace ox
{
CPinchGestureRecognizer::CPinchGestureRecognizer()
    : CTwoFingerGestureRecognizer(EGestureType::Pinch, "m_pinchTouchCode2 == -1"),
      m_minChange(0.1f * PixelsPerCentimetre())
{
    m_info.type = EGestureType::Pinch;
}

bool CPinchGestureRecognizer::HasChangedEnough() const
{
    return std::fabs(m_fingers.CurrentDistance() - m_fingers.StartDistance()) > m_minChange;
}

void CPinchGestureRecognizer::UpdateRecord()
{
    const float previous = m_info.scale;
    m_info.position = m_fingers.Midpoint();
    m_info.scale = m_fingers.CurrentDistance() / m_fingers.StartDistance();
    m_info.scaleChange = previous != 0.0f ? m_info.scale / previous : 1.0f;
}

void CPinchGestureRecognizer::StartRecord()
{
    m_info.scale = m_info.scaleChange = 1.0f;
    m_info.position = m_fingers.Midpoint();
}

void CPinchGestureRecognizer::AfterEnded(STwoFingerTracker::ESlot slot)
{
    // The finger left is the first of a pinch that may start again.
    m_fingers.Release(slot);
    SetState(EGestureState::Possible);
}
} // namespace ox
