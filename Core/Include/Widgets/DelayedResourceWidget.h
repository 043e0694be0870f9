#pragma once

// A widget whose resources are loaded later; it declares nothing of its own.

#include "Widgets/Widget.h"

namespace ox
{
class CDelayedResourceWidget : public CWidget
{
    OX_RTTI_CLASS(CDelayedResourceWidget, CWidget)
};
} // namespace ox
