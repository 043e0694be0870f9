#include "Widgets/WidgetContainer.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CWidgetContainer, "CWidgetContainer", 0)

bool CWidgetContainer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CWidgetContainer;
    type->AddField(OX_RTTI_FIELD(type, C, m_Widgets, "", "Widgets:"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DistributionAlign, "", "Distribution Align"));
    type->AddFunction(MakeFunctionDef("EqualDistribution", &C::EqualDistribution, 0));
    return true;
}

// Distributing the widgets belongs to the controls.
void CWidgetContainer::EqualDistribution() {}
} // namespace ox
