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
    // Stores the progress and reports the change of "Value" (so it is kept
    // within 0..1 and "OnDone" runs at 1).
    virtual void SetProgress(float progress);
    float GetProgress() const { return m_Value; }

    // "Value" is kept within 0..1 (not a number: 0); every change reaches
    // OnProgressChanged; a value of 1 fires "OnDone", again at each report.
    void OnPropertyChange(const CClassField& field) override;

protected:
    // After every change of "Value".
    virtual void OnProgressChanged() {}

private:
    float m_Value = 0.0f;
    // The clamping's own report must not react again.
    bool m_CorrectingValue = false;
};
} // namespace ox
