#include "Widgets/SnapPanel.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CSnapPanel, "CSnapPanel", 0)

bool CSnapPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSnapPanel;
    type->AddField(OX_RTTI_FIELD(type, C, m_AnchorTopLeft, "Anchor", "Top left"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AnchorBottomRight, "Anchor", "Bottom right"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapTop, "Snap", "Top"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapLeft, "Snap", "Left"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapBottom, "Snap", "Bottom"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapRight, "Snap", "Right"));
    type->AddField(OX_RTTI_FIELD(type, C, m_VerticalTiling, "", "Vertical tiling"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalTiling, "", "Horizontal tiling"));
    type->AddFunction(MakeFunctionDef("OnWindowChanged", &C::OnWindowChanged, 0));
    type->AddFunction(MakeFunctionDef("SnapToAnchors", &C::SnapToAnchors, 0));
    return true;
}

// Snapping belongs to the controls.
void CSnapPanel::OnWindowChanged(const vec2i&) {}
void CSnapPanel::SnapToAnchors() {}
} // namespace ox
