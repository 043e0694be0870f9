#pragma once

#include "DragGestureRecognizer.h"

namespace ox
{
// A drag that becomes possible only after a touch other than the one it
// follows has lifted; its start needs the widgets side's confirmation.
class CSecondDragGestureRecognizer final : public CDragGestureRecognizer
{
public:
    CSecondDragGestureRecognizer();
    bool IsFinished() const override;
    CGestureTypeSet GetRequiredFailures() const override;
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void Reset() override;

private:
    bool m_active = false;
};
} // namespace ox
