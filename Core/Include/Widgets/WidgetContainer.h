#pragma once

// A panel that lines up the widgets it lists. Distributing them is the
// controls'; here are its members.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

#include <vector>

namespace ox
{
class CWidgetContainer : public CPanel
{
    OX_RTTI_CLASS(CWidgetContainer, CPanel)
public:
    void EqualDistribution();

private:
    std::vector<reference_ptr<CWidget>> m_Widgets;
    int m_DistributionAlign = 1;
};
} // namespace ox
