#pragma once

// The base of progress bars. Minimal: only its class, which the loading
// screens' "Progress bar" reference names; the widget subsystem completes it.

#include "Widgets/Widget.h"

namespace ox
{
class CBaseProgressBar : public CWidget
{
    OX_RTTI_CLASS(CBaseProgressBar, CWidget)
};
} // namespace ox
