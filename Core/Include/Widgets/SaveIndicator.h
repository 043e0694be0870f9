#pragma once

// The widget that shows that the game is being saved. Minimal: only its
// class, which the project's "Save Indicator" reference names; the widget
// subsystem completes it.

#include "Widgets/Widget.h"

namespace ox
{
class CSaveIndicator : public CWidget
{
    OX_RTTI_CLASS(CSaveIndicator, CWidget)
};
} // namespace ox
