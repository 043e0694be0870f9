#pragma once

// A panel fitted once to the whole screen.

#include "Widgets/Panel.h"

namespace ox
{
class CFullscreenPanel : public CPanel
{
    OX_RTTI_CLASS(CFullscreenPanel, CPanel)
private:
    bool m_AlreadyResized = false;
};
} // namespace ox
