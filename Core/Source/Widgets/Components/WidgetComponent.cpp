#include "Widgets/Components/WidgetComponent.h"

#include "Widgets/Widget.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CWidgetComponent, "CWidgetComponent", 0)

bool CWidgetComponent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CWidget> CWidgetComponent::GetOwnerWidget() const
{
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    if (!parent)
        return nullptr;
    if (auto widget = std::dynamic_pointer_cast<CWidget>(parent))
        return widget;
    return std::dynamic_pointer_cast<CWidget>(parent->GetParent());
}
} // namespace ox
