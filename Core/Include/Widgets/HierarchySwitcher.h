#pragma once

// A widget that switches the game to another map when clicked. Minimal:
// only its class, which the extras entry's back-button references name; map
// switching completes it.

#include "Widgets/Widget.h"

namespace ox
{
class CHierarchySwitcher : public CWidget
{
    OX_RTTI_CLASS(CHierarchySwitcher, CWidget)
};
} // namespace ox
