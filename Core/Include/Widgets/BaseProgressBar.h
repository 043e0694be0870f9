#pragma once

// The base of progress displays: the progress shown (0 to 1) and the actions
// run when it is complete.

#include "Widgets/Widget.h"

namespace ox
{
class CBaseProgressBar : public CWidget
{
    OX_RTTI_CLASS(CBaseProgressBar, CWidget)
public:
    // Shows the progress (0 to 1).
    virtual void SetProgress(float progress);
    float GetProgress() const { return m_Value; }

private:
    float m_Value = 0.0f;
};
} // namespace ox
