#pragma once

// The class of inventory items. Until the item model is built it holds
// nothing beyond the widget.

#include "Widgets/Widget.h"

namespace ox
{
class CItemObject : public CWidget
{
    OX_RTTI_CLASS(CItemObject, CWidget)
};
} // namespace ox
