#pragma once

#include "Input/IGestureRecognizer.h"
#include "TrackedTouch.h"

namespace ox
{
// A finger held within 0.5 cm of where it landed: Press once it lands,
// LongPress after 300 ms. Moving beyond 0.5 cm, another finger or a
// cancelled touch fail it before it runs and cancel it while it runs.
class CHeldTouchRecognizer : public IGestureRecognizer
{
public:
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;

protected:
    CHeldTouchRecognizer(EGestureType type, uint32_t holdMilliseconds);

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;
    bool IsHeldLongEnough(uint32_t now) const;

    SGestureEventInfo m_info;
    uint32_t m_holdMilliseconds;
    float m_maxDistance;
    STrackedTouch m_touch;
};

class CLongPressGestureRecognizer final : public CHeldTouchRecognizer
{
public:
    CLongPressGestureRecognizer() : CHeldTouchRecognizer(EGestureType::LongPress, 300) {}
    CGestureTypeSet GetRequiredFailures() const override { return {EGestureType::Tap}; }
};

class CPressGestureRecognizer final : public CHeldTouchRecognizer
{
public:
    CPressGestureRecognizer() : CHeldTouchRecognizer(EGestureType::Press, 0) {}
};
} // namespace ox
