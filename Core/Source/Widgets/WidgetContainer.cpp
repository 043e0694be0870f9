#include "Widgets/WidgetContainer.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberHandle.h"
#include "WidgetDeclare.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CWidgetContainer, "CWidgetContainer", 0)

namespace
{
MemberHandle s_DistributeHandle;
} // namespace

bool CWidgetContainer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CWidgetContainer;
    type->AddField(OX_RTTI_FIELD(type, C, m_Widgets, "", "Widgets:"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DistributionAlign, "", "Distribution Align"))
        << FieldFlags{widgets::kEnumerated};
    s_DistributeHandle.Assign(widgets::AddCommand(type, "Distribute"));
    type->AddFunction(MakeFunctionDef("EqualDistribution", &C::EqualDistribution, 0));
    return true;
}

void CWidgetContainer::SetWidgets(const std::vector<std::shared_ptr<CWidget>>& widgets)
{
    m_Widgets.clear();
    for (const std::shared_ptr<CWidget>& widget : widgets)
        m_Widgets.emplace_back(widget);
}

void CWidgetContainer::EqualDistribution()
{
    std::vector<std::shared_ptr<CWidget>> shown;
    float sumHeight = 0.0f;
    float sumWidth = 0.0f;
    for (const reference_ptr<CWidget>& reference : m_Widgets)
    {
        std::shared_ptr<CWidget> widget = reference.lock();
        if (!widget || !widget->IsVisible())
            continue;
        sumHeight += widget->GetHeight();
        sumWidth += widget->GetWidth();
        shown.push_back(std::move(widget));
    }
    const float slots = static_cast<float>(shown.size() + 1);
    const bool vertical = m_DistributionAlign == 1;
    // Widgets that do not fit follow each other without a gap.
    const float gap =
        std::max(0.0f, ((vertical ? GetHeight() : GetWidth()) - (vertical ? sumHeight : sumWidth)) / slots);
    float offset = 0.0f;
    for (const std::shared_ptr<CWidget>& widget : shown)
    {
        const vec2 position = widget->GetPosition();
        const vec2& pivot = widget->GetPivot();
        if (vertical)
        {
            widget->SetPosition(vec2{position.x, pivot.y + gap + offset});
            offset += gap + widget->GetHeight();
        }
        else
        {
            widget->SetPosition(vec2{pivot.x + gap + offset, position.y});
            offset += gap + widget->GetWidth();
        }
    }
}

void CWidgetContainer::OnLoad()
{
    CPanel::OnLoad();
    if (IsHierarchyFlagSet())
        return;
    for (const reference_ptr<CWidget>& reference : m_Widgets)
        if (const std::shared_ptr<CWidget> widget = reference.lock())
            widget->ConnectUniqueTriggerTo("OnAccessChanged", GetSelf(), "EqualDistribution");
}

void CWidgetContainer::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    if (s_DistributeHandle.Refers(field))
        EqualDistribution();
}

void CWidgetContainer::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    if (!IsHierarchyFlagSet())
        EqualDistribution();
}
} // namespace ox
