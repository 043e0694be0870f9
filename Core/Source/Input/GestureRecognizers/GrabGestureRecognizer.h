#pragma once

#include "DragGestureRecognizer.h"
#include "TapGestureRecognizer.h"
#include "TrackedTouch.h"

namespace ox
{
// Tap to pick an object up, tap again to drop it. Consecutive taps may use
// different touches; a listener may refuse the drop (doNotDrop).
class CGrabGestureRecognizer final : public IGestureRecognizer
{
public:
    CGrabGestureRecognizer();
    CGestureTypeSet GetBlockedTypes() const override { return {EGestureType::Tap}; }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;
    void Cancel() override;

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;
    void WhileGrabbed(const STouchEventInfo& touch);

    SGrabGestureEventInfo m_info;
    CTapGestureRecognizer m_tap;
    CDragGestureRecognizer m_drag;
    STrackedTouch m_touch;
};
} // namespace ox
