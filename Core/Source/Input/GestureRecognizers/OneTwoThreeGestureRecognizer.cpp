#include "OneTwoThreeGestureRecognizer.h"

#include "Input/LowInputEvent.h"

namespace ox
{
namespace
{
// The fingers down (bit i: finger i + 1) that step n needs to reach step n + 1.
constexpr uint32_t kNextCombination[] = {0b001, 0b011, 0b111, 0b110, 0b100, 0b000};
constexpr int32_t kLastStep = 6;
} // namespace

void COneTwoThreeGestureRecognizer::Reset()
{
    IGestureRecognizer::Reset();
    m_fingers = {-1, -1, -1, -1};
    m_down = 0;
    m_step = 0;
}

void COneTwoThreeGestureRecognizer::AddTouchEvent(const STouchEventInfo& touch)
{
    if (GetState() != EGestureState::Possible || touch.phase == ETouchPhase::Moved)
        return;
    size_t slot = m_fingers.size();
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i] == touch.touchId)
            slot = i;
    if (slot == m_fingers.size())
    {
        for (size_t i = 0; i < m_fingers.size() && slot == m_fingers.size(); ++i)
            if (m_fingers[i] == -1)
                slot = i;
        if (slot == m_fingers.size())
        {
            Fail(); // a fifth finger
            return;
        }
        m_fingers[slot] = touch.touchId;
    }
    if (touch.phase == ETouchPhase::Began)
        m_down |= 1u << slot;
    else
        m_down &= ~(1u << slot);
    Evaluate();
}

void COneTwoThreeGestureRecognizer::Evaluate()
{
    if (m_down == kNextCombination[m_step])
    {
        if (++m_step == kLastStep)
            SetState(EGestureState::Waiting);
    }
    else if (m_step > 0 && m_down != kNextCombination[m_step - 1])
    {
        Fail();
    }
}
} // namespace ox
