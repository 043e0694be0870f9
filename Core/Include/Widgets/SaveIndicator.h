#pragma once

// The widget that shows that the game is being saved. Minimal: its class,
// which the project's "Save Indicator" reference names, and whether a save
// runs; the widget subsystem completes it.

#include "Widgets/Widget.h"

namespace ox
{
class CSaveIndicator : public CWidget
{
    OX_RTTI_CLASS(CSaveIndicator, CWidget)
public:
    // Shows that a save runs, until Finish.
    void Start() { m_Running = true; }
    void Finish() { m_Running = false; }
    bool IsRunning() const { return m_Running; }

private:
    bool m_Running = false;
};
} // namespace ox
