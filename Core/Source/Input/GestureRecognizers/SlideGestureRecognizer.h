#pragma once

#include "Input/IGestureRecognizer.h"

namespace ox
{
// Reports every move of the sequence's touches and their end; it never
// waits, starts, fails or is cancelled.
class CSlideGestureRecognizer final : public IGestureRecognizer
{
public:
    CSlideGestureRecognizer() : IGestureRecognizer(EGestureType::Slide, false, false)
    {
        m_info.type = EGestureType::Slide;
        m_info.slideConstant = 3000.0f;
    }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    // Slide has no state machine: nothing starts, fails or cancels it.
    void StartRecognition() override {}
    void Fail() override {}
    void Cancel() override {}

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override {}

    SVelocityGestureEventInfo m_info;
};
} // namespace ox
