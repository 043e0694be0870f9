#pragma once

// A widget that can be dragged out of a tool box; it lights up and turns off.

#include "Widgets/Widget.h"

namespace ox
{
class CDragWidget : public CWidget
{
    OX_RTTI_CLASS(CDragWidget, CWidget)
};
} // namespace ox
