#include "Interfaces/2D/IGfxImage2D.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/MemberHandle.h"
#include "Widgets/UVPanels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CUVPanel, "CUVPanel", 0)

namespace
{
MemberHandle s_LeftHandle;
MemberHandle s_TopHandle;
MemberHandle s_RightHandle;
MemberHandle s_BottomHandle;
MemberHandle s_NoClampHandle;

// The coordinate fields are edited in steps of 0.05 with four decimals.
const std::shared_ptr<CClassField>& AsCoordinate(const std::shared_ptr<CClassField>& field)
{
    return field << FieldPrecision{4} << FieldStep{0.05f};
}
} // namespace

bool CUVPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CUVPanel;
    s_LeftHandle.Assign(AsCoordinate(type->AddField(OX_RTTI_FIELD(type, C, m_Left, "", "Coords (Left)"))));
    s_TopHandle.Assign(AsCoordinate(type->AddField(OX_RTTI_FIELD(type, C, m_Top, "", "Coords (Top)"))));
    s_RightHandle.Assign(AsCoordinate(type->AddField(OX_RTTI_FIELD(type, C, m_Right, "", "Coords (Right)"))));
    s_BottomHandle.Assign(
        AsCoordinate(type->AddField(OX_RTTI_FIELD(type, C, m_Bottom, "", "Coords (Bottom)"))));
    s_NoClampHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_NoTextureClamp, "", "No Texture Clamp")));
    return true;
}

void CUVPanel::GetTextureCoords(float& left, float& top, float& right, float& bottom) const
{
    left = m_Left;
    top = m_Top;
    right = m_Right;
    bottom = m_Bottom;
}

void CUVPanel::SetCoordsCorners(const vec2& topLeft, const vec2& bottomRight)
{
    m_Top = topLeft.y;
    NotifyFieldChanged(s_TopHandle.Get());
    m_Left = topLeft.x;
    NotifyFieldChanged(s_LeftHandle.Get());
    m_Bottom = bottomRight.y;
    NotifyFieldChanged(s_BottomHandle.Get());
    m_Right = bottomRight.x;
    NotifyFieldChanged(s_RightHandle.Get());
}

void CUVPanel::SetCoords(float left, float top, float right, float bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
    NotifyFieldChanged(s_TopHandle.Get());
    NotifyFieldChanged(s_BottomHandle.Get());
    NotifyFieldChanged(s_LeftHandle.Get());
    NotifyFieldChanged(s_RightHandle.Get());
}

void CUVPanel::SetNoTextureClamp(bool noClamp)
{
    m_NoTextureClamp = noClamp;
    NotifyFieldChanged(s_NoClampHandle.Get());
}

void CUVPanel::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image)
        return;
    if (s_LeftHandle.Refers(field) || s_TopHandle.Refers(field) || s_RightHandle.Refers(field) ||
        s_BottomHandle.Refers(field))
        ShowCoords(vec2{});
    else if (s_NoClampHandle.Refers(field))
        image->SetTextureRepeated(m_NoTextureClamp);
}

void CUVPanel::ShowCoords(const vec2& offset)
{
    if (const std::shared_ptr<IGfxImage2D>& image = GetImage())
        image->SetTextureRect(m_Left + offset.x, m_Top + offset.y, m_Right + offset.x, m_Bottom + offset.y);
}

OX_RTTI_IMPLEMENT(CUVPanelEx, "CUVPanelEx", 0)

bool CUVPanelEx::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CUVPanelEx, m_UVSpeed, "", "UV Speed")) << FieldStep{0.1f};
    return true;
}

void CUVPanelEx::Update(float deltaTime)
{
    CUVPanel::Update(deltaTime);
    if (!GetImage() || (m_UVSpeed.x == 0.0f && m_UVSpeed.y == 0.0f))
        return;
    m_UVOffset.x += m_UVSpeed.x * deltaTime;
    m_UVOffset.y += m_UVSpeed.y * deltaTime;
    ShowCoords(m_UVOffset);
}
} // namespace ox
