#include "Interfaces/2D/IGfxCustom2D.h"
#include "RTTI/ClassField.h"
#include "RTTI/MemberHandle.h"
#include "UnitInterval.h"
#include "WidgetDeclare.h"
#include "Widgets/ProgressBars.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CPieProgressBar, "CPieProgressBar", 0)

namespace
{
MemberHandle s_ComplexityHandle;
constexpr int kPieTriangleList = 1;
constexpr float kPieFullTurn = 6.2831855f;

int KeptComplexity(int complexity)
{
    return std::clamp(complexity, CPieProgressBar::kMinComplexity, CPieProgressBar::kMaxComplexity);
}
} // namespace

bool CPieProgressBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPieProgressBar;
    widgets::AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TextureName, "", "Texture Name")))
        << FieldDescription{"Name of the image file to be used as a texture for this object."};
    s_ComplexityHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Complexity, "", "Complexity")));
    return true;
}

void CPieProgressBar::OnPropertyChange(const CClassField& field)
{
    CBaseProgressBar::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Height" || name == "Width")
    {
        m_GeometryDirty = true;
    }
    else if (s_ComplexityHandle.Refers(field))
    {
        m_GeometryDirty = true;
        const int kept = KeptComplexity(m_Complexity);
        if (kept != m_Complexity)
        {
            m_Complexity = kept;
            NotifyFieldChanged(s_ComplexityHandle.Get());
        }
    }
    else if (name == "Texture Name" && m_Pie)
    {
        m_Pie->SetImageName(WidgetResolveImageName(m_TextureName));
    }
}

void CPieProgressBar::Update(float deltaTime)
{
    CBaseProgressBar::Update(deltaTime);
    if (!m_GeometryDirty)
        return;
    m_GeometryDirty = false;
    RebuildPie();
}

void CPieProgressBar::RebuildPie()
{
    if (m_Pie)
        RemoveGfx(m_Pie);
    m_Pie = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    if (!m_Pie)
        return;
    m_Pie->SetImageName(WidgetResolveImageName(m_TextureName));
    m_Pie->SetAlphaMode(EGfxAlphaMode::DEFAULT);
    m_Pie->SetVisible(IsVisible());
    m_Pie->Begin(kPieTriangleList);

    // Loaded data is only clamped when edited: a stored complexity of 10^9
    // or a value that is not a number must not reach the geometry.
    const int complexity = KeptComplexity(m_Complexity);
    const float value = widgets::ClampToUnit(GetProgress());
    const float width = CWidget::GetWidth();
    const float height = CWidget::GetHeight();
    const color& tint = GetColorAbsolute();
    const int segments = static_cast<int>(static_cast<float>(complexity) * value);
    const float step = kPieFullTurn / static_cast<float>(complexity);

    const auto addRimVertex = [&](float angle)
    {
        const float u = (std::cos(angle) + 1.0f) * 0.5f;
        const float v = (std::sin(angle) + 1.0f) * 0.5f;
        m_Pie->AddVertex(u * width, v * height);
        m_Pie->AddColor(tint);
        m_Pie->AddTexCoord(u, v);
    };
    m_Pie->AddVertex(width * 0.5f, height * 0.5f);
    m_Pie->AddColor(tint);
    m_Pie->AddTexCoord(0.5f, 0.5f);
    float angle = 0.0f;
    for (int i = 0; i <= segments; ++i)
    {
        addRimVertex(angle);
        angle += step;
    }
    addRimVertex(value * kPieFullTurn);
    for (int k = 1; k <= segments + 1; ++k)
        m_Pie->AddTriangle(0, static_cast<uint32_t>(k + 1), static_cast<uint32_t>(k));
    m_Pie->End();
}
} // namespace ox
