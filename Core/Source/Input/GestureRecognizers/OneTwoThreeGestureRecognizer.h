#pragma once

#include "Input/IGestureRecognizer.h"

#include <array>

namespace ox
{
// Fingers 1, 2 and 3 land one after another and lift in the same order.
class COneTwoThreeGestureRecognizer final : public IGestureRecognizer
{
public:
    COneTwoThreeGestureRecognizer() : IGestureRecognizer(EGestureType::OneTwoThree, true, false)
    {
        m_info.type = EGestureType::OneTwoThree;
    }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void Reset() override;
    void Cancel() override { CancelOneShot(); }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override
    {
        SetState(EGestureState::Recognized);
        m_info.position = {};
        ReportRecognized();
    }
    void Evaluate();

    SGestureEventInfo m_info;
    std::array<int32_t, 4> m_fingers{-1, -1, -1, -1};
    uint32_t m_down = 0; // bit i: finger slot i is down
    int32_t m_step = 0;
};
} // namespace ox
