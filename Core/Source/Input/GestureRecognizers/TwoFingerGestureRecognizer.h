#pragma once

#include "Input/IGestureRecognizer.h"
#include "TwoFingerTracker.h"

namespace ox
{
// What Pinch and Rotation share: two tracked fingers that must be at least
// 1 px apart, the second within a second of the first; a third finger fails
// or cancels the gesture.
class CTwoFingerGestureRecognizer : public IGestureRecognizer
{
public:
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;

protected:
    CTwoFingerGestureRecognizer(EGestureType type, const char* orphanAssertion);

    // The fingers have changed enough against their reference to start.
    virtual bool HasChangedEnough() const = 0;
    // The record follows the fingers while the gesture runs.
    virtual void UpdateRecord() = 0;
    // The record as the gesture starts (the reference is the fingers now).
    virtual void StartRecord() = 0;
    // A finger lifted after the end was reported.
    virtual void AfterEnded(STwoFingerTracker::ESlot) {}

    STwoFingerTracker m_fingers;

private:
    void OnStart() override;

    const char* m_orphanAssertion;
};
} // namespace ox
