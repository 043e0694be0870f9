#pragma once

#include "Input/IGestureRecognizer.h"

namespace ox
{
// The first touch of a sequence.
class CFirstTouchGestureRecognizer final : public IGestureRecognizer
{
public:
    CFirstTouchGestureRecognizer() : IGestureRecognizer(EGestureType::FirstTouch, true, false)
    {
        m_info.type = EGestureType::FirstTouch;
    }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void Cancel() override { CancelOneShot(); }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override
    {
        SetState(EGestureState::Recognized);
        ReportRecognized();
    }

    SGestureEventInfo m_info;
};
} // namespace ox
