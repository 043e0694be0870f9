#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDynamicLabel, "CDynamicLabel", 0)

bool CDynamicLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CDynamicLabel::OnCreate(bool loaded)
{
    CBaseLabel::OnCreate(loaded);
    if (!loaded)
        ShowPlaceholder();
}

void CDynamicLabel::OnLoad()
{
    CBaseLabel::OnLoad();
    ShowPlaceholder();
}

void CDynamicLabel::ShowPlaceholder()
{
    // The tools set the hierarchy flag on what they load: designers see
    // where the run-time text will go.
    if (GetHierarchy() && IsHierarchyFlagSet())
        SetCaption("dynamic");
}
} // namespace ox
