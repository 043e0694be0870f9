#pragma once

#include "Input/IGestureRecognizer.h"
#include "TrackedTouch.h"

namespace ox
{
// One finger down and up within 0.4 cm and 600 ms.
class CTapGestureRecognizer final : public IGestureRecognizer
{
public:
    CTapGestureRecognizer();
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;
    void Cancel() override { CancelOneShot(); }
    vec2 GetReportPosition() const override { return m_touch.start; }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;

    SGestureEventInfo m_info;
    float m_maxDistance;
    STrackedTouch m_touch;
};
} // namespace ox
