#pragma once

// The switcher kinds that map switching tells apart by class: leaving the
// game, starting a content afresh, going back, and opening an extras page.
// Each holds only what switching reads of it.

#include "Widgets/HierarchySwitcher.h"

namespace ox
{
class CExitGameSwitcher : public CHierarchySwitcher
{
    OX_RTTI_CLASS(CExitGameSwitcher, CHierarchySwitcher)
};

class CForceNewGameSwitcher : public CHierarchySwitcher
{
    OX_RTTI_CLASS(CForceNewGameSwitcher, CHierarchySwitcher)
};

class CBackSwitcher : public CHierarchySwitcher
{
    OX_RTTI_CLASS(CBackSwitcher, CHierarchySwitcher)
};

class CExtrasSwitcher : public CHierarchySwitcher
{
    OX_RTTI_CLASS(CExtrasSwitcher, CHierarchySwitcher)
public:
    bool ReturnsToInGameMenu() const override { return m_ShowInGameMenuOnBack; }
    void SetShowInGameMenuOnBack(bool show) { m_ShowInGameMenuOnBack = show; }

private:
    bool m_ShowInGameMenuOnBack = false;
};

// A switcher to another location: the only kind that missed taps highlight.
class CLocationSwitcher : public CHierarchySwitcher
{
    OX_RTTI_CLASS(CLocationSwitcher, CHierarchySwitcher)
};
} // namespace ox
