#pragma once

// A button made of an image, with a cursor kind and mechanics sounds.
//
// Minimal: the click the game's own buttons build on; its update and its
// entering and leaving a location are the widget's. The game-objects
// subsystem completes it.

#include "Widgets/Widget.h"

namespace ox
{
class CImageButton : public CWidget
{
    OX_RTTI_CLASS(CImageButton, CWidget)
public:
    // Button 0 left, 1 right, 2 middle, 3 tap: the widget's click entry.
    void Click(int32_t button, const vec2& position) override { CWidget::Click(button, position); }
};
} // namespace ox
