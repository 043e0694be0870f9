#pragma once

// A widget whose input is not blocked during cut-scenes, so that achievement
// messages can be skipped. It adds nothing to the widget but its class.

#include "Widgets/Widget.h"

namespace ox
{
class CAchievementWidget : public CWidget
{
    OX_RTTI_CLASS(CAchievementWidget, CWidget)
};
} // namespace ox
