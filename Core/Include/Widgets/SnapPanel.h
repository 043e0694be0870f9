#pragma once

// A panel that stretches between two anchors and snaps to the window's
// sides. Snapping is the controls'; here are its declared members.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

namespace ox
{
class CSnapPanel : public CPanel
{
    OX_RTTI_CLASS(CSnapPanel, CPanel)
public:
    void OnWindowChanged(const vec2i& size);
    void SnapToAnchors();

    bool SnapsTop() const { return m_SnapTop; }
    bool SnapsLeft() const { return m_SnapLeft; }
    bool SnapsBottom() const { return m_SnapBottom; }
    bool SnapsRight() const { return m_SnapRight; }

private:
    reference_ptr<CHierarchyObject2D> m_AnchorTopLeft;
    reference_ptr<CHierarchyObject2D> m_AnchorBottomRight;
    bool m_SnapTop = true;
    bool m_SnapLeft = true;
    bool m_SnapBottom = true;
    bool m_SnapRight = true;
    bool m_VerticalTiling = false;
    bool m_HorizontalTiling = false;
};
} // namespace ox
