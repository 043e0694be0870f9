#include "Widgets/SkewPanel.h"

#include "Interfaces/2D/IGfxImage2D.h"
#include "RTTI/ClassFieldImpl.h"
#include "Utilities/MathOps.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CSkewPanel, "CSkewPanel", 0)

bool CSkewPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSkewPanel;
    type->AddField(
        rtti::MakeMemberField<float>(MakeFieldKey(type->GetName(), "Skew", "X"), offsetof(C, m_Skew)));
    type->AddField(rtti::MakeMemberField<float>(MakeFieldKey(type->GetName(), "Skew", "Y"),
                                                offsetof(C, m_Skew) + sizeof(float)));
    return true;
}

void CSkewPanel::SetSkew(const vec2& degrees)
{
    m_Skew = degrees;
    UpdateSkew();
}

void CSkewPanel::UpdateSkew()
{
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image)
        return;
    constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
    // Row vectors: x' = x + tan(X) y sits in the second row, y' = y + tan(Y) x
    // in the first.
    matrix4 shear;
    shear.m[4] = std::tan(m_Skew.x * kRadiansPerDegree);
    shear.m[1] = std::tan(m_Skew.y * kRadiansPerDegree);
    const vec2& pivot = GetPivot();
    image->SetTransform(CreateTranslation(-pivot.x, -pivot.y, 0.0f) * shear *
                        CreateTranslation(pivot.x, pivot.y, 0.0f));
}

void CSkewPanel::OnCreate(bool loaded)
{
    CPanel::OnCreate(loaded);
    if (!loaded)
        UpdateSkew();
}

void CSkewPanel::OnLoad()
{
    CPanel::OnLoad();
    UpdateSkew();
}

void CSkewPanel::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Width" || name == "Height" || name == "Pivot" || name == "Pivot In Center" ||
        name == "Texture Name" || name == "X" || name == "Y")
        UpdateSkew();
}
} // namespace ox
