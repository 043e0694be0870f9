#pragma once

// A panel that lines up the widgets it lists along one axis with equal gaps
// between them and the container's edges, counting only the visible ones.
// It lays them out again when one of them changes its visibility or access
// state, when its own visibility changes and on "Distribute" in the editor.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

#include <vector>

namespace ox
{
class CWidgetContainer : public CPanel
{
    OX_RTTI_CLASS(CWidgetContainer, CPanel)
public:
    // "Distribution Align" 1 stacks top to bottom; any other value left to right.
    void EqualDistribution();

    void SetWidgets(const std::vector<std::shared_ptr<CWidget>>& widgets);
    void SetDistributionAlign(int align) { m_DistributionAlign = align; }

    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;

private:
    std::vector<reference_ptr<CWidget>> m_Widgets;
    int m_DistributionAlign = 1;
};
} // namespace ox
