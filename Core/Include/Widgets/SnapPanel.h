#pragma once

// A panel that stretches between two anchor objects: its top-left corner
// follows "Top left", its bottom-right corner "Bottom right", edge by edge as
// the "Snap" flags say. Its image can repeat over the stretched size instead
// of stretching with it.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

namespace ox
{
class CSnapPanel : public CPanel
{
    OX_RTTI_CLASS(CSnapPanel, CPanel)
public:
    // Subscribes the panel to the project's window changes: every later
    // change snaps it again.
    void OnWindowChanged(const vec2i& size);
    // Places the corners on the anchors, then sets the image's tiling.
    void SnapToAnchors();

    bool SnapsTop() const { return m_SnapTop; }
    bool SnapsLeft() const { return m_SnapLeft; }
    bool SnapsBottom() const { return m_SnapBottom; }
    bool SnapsRight() const { return m_SnapRight; }
    void SetAnchors(const std::shared_ptr<CHierarchyObject2D>& topLeft,
                    const std::shared_ptr<CHierarchyObject2D>& bottomRight);
    void SetSnapEdges(bool top, bool left, bool bottom, bool right);
    void SetTiling(bool vertical, bool horizontal);

    void EnterLocation() override;
    void OnPropertyChange(const CClassField& field) override;

private:
    void ApplyTiling();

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
