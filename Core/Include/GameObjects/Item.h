#pragma once

// The collectable inventory item. Until the item model is built it holds
// nothing beyond the widget: the developer cheats find items by this class.

#include "Widgets/Widget.h"

namespace ox
{
class CItem : public CWidget
{
    OX_RTTI_CLASS(CItem, CWidget)
};
} // namespace ox
