#include "Widgets/SnapPanel.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberHandle.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CSnapPanel, "CSnapPanel", 0)

namespace
{
MemberHandle s_SnapNowHandle;

// An anchor's absolute position in the panel's parent space.
vec2 AnchorInParentSpace(CHierarchyObject2D& panel, CHierarchyObject2D& anchor)
{
    return panel.PointWorldToParent(anchor.GetPositionAbsolute(), false);
}
} // namespace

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
    s_SnapNowHandle.Assign(widgets::AddCommand(type, "Snap now") << FieldDescription{
                               "For viewing purposes. Snapping is also performed runtime. Snap "
                               "panel should not be rotated or scaled in order to snapping "
                               "work correctly"});
    type->AddFunction(MakeFunctionDef("OnWindowChanged", &C::OnWindowChanged, 0));
    type->AddFunction(MakeFunctionDef("SnapToAnchors", &C::SnapToAnchors, 0));
    return true;
}

void CSnapPanel::SetAnchors(const std::shared_ptr<CHierarchyObject2D>& topLeft,
                            const std::shared_ptr<CHierarchyObject2D>& bottomRight)
{
    m_AnchorTopLeft = reference_ptr<CHierarchyObject2D>(topLeft);
    m_AnchorBottomRight = reference_ptr<CHierarchyObject2D>(bottomRight);
}

void CSnapPanel::SetSnapEdges(bool top, bool left, bool bottom, bool right)
{
    m_SnapTop = top;
    m_SnapLeft = left;
    m_SnapBottom = bottom;
    m_SnapRight = right;
}

void CSnapPanel::SetTiling(bool vertical, bool horizontal)
{
    m_VerticalTiling = vertical;
    m_HorizontalTiling = horizontal;
}

void CSnapPanel::OnWindowChanged(const vec2i&)
{
    const auto& current = HierarchyServices().m_CurrentProject;
    const std::shared_ptr<CHierarchyObject> project = current ? current() : nullptr;
    if (project)
        project->ConnectUniqueTriggerTo("OnWindowChanged", GetSelf(), "SnapToAnchors");
}

void CSnapPanel::SnapToAnchors()
{
    // The far edges keep their place while the near corner moves.
    const float right = GetPosition().x + GetWidth();
    const float bottom = GetPosition().y + GetHeight();
    const vec2& pivot = GetPivot();
    if (m_SnapTop || m_SnapLeft)
    {
        if (const std::shared_ptr<CHierarchyObject2D> anchor = m_AnchorTopLeft.lock())
        {
            const vec2 a = AnchorInParentSpace(*this, *anchor);
            const vec2& position = GetPosition();
            SetPosition(
                vec2{m_SnapLeft ? a.x + pivot.x : position.x, m_SnapTop ? a.y + pivot.y : position.y});
        }
    }
    const vec2 position = GetPosition();
    std::shared_ptr<CHierarchyObject2D> farAnchor =
        (m_SnapBottom || m_SnapRight) ? m_AnchorBottomRight.lock() : nullptr;
    if (farAnchor)
    {
        const vec2 c = AnchorInParentSpace(*this, *farAnchor);
        SetWidth((m_SnapRight ? c.x + pivot.x : right) - position.x);
        SetHeight((m_SnapBottom ? c.y + pivot.y : bottom) - position.y);
    }
    else
    {
        SetWidth(right - position.x);
        SetHeight(bottom - position.y);
    }
    ApplyTiling();
}

void CSnapPanel::ApplyTiling()
{
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image)
        return;
    // A texture that has not loaded yet has a side of 0: no repetition on
    // that side until it has.
    const float textureWidth = image->GetTextureWidth();
    const float textureHeight = image->GetTextureHeight();
    const float v = (m_VerticalTiling && textureHeight > 0.0f) ? GetHeight() / textureHeight : 1.0f;
    const float u = (m_HorizontalTiling && textureWidth > 0.0f) ? GetWidth() / textureWidth : 1.0f;
    image->SetTextureRect(0.0f, 0.0f, u, v);
    image->SetTextureRepeated(m_VerticalTiling || m_HorizontalTiling);
}

void CSnapPanel::EnterLocation()
{
    CPanel::EnterLocation();
    SnapToAnchors();
}

void CSnapPanel::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    if (s_SnapNowHandle.Refers(field))
        SnapToAnchors();
}
} // namespace ox
