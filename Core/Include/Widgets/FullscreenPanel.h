#pragma once

// A panel that resizes itself once to cover its scene's rectangle; in the
// editor it snaps back to the scene whenever it is moved or resized.

#include "Widgets/Panel.h"

namespace ox
{
class CFullscreenPanel : public CPanel
{
    OX_RTTI_CLASS(CFullscreenPanel, CPanel)
public:
    // Moves and resizes the panel to its scene's rectangle; logs an error
    // without a scene.
    void UpdateSize();
    bool IsAlreadyResized() const { return m_AlreadyResized; }
    void SetAlreadyResized(bool resized) { m_AlreadyResized = resized; }

    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;

private:
    bool m_AlreadyResized = false;
};
} // namespace ox
