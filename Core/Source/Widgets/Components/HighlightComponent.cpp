#include "Widgets/Components/HighlightComponent.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CHighlightComponent, "CHighlightComponent", 0)

bool CHighlightComponent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CHighlightComponent, m_GlowIntensity, "", "Glow Intensity"));
    type->AddField(OX_RTTI_FIELD(type, CHighlightComponent, m_Blinks, "", "Blinks"));
    type->AddField(OX_RTTI_FIELD(type, CHighlightComponent, m_Color, "", "Color"));
    type->AddField(OX_RTTI_FIELD(type, CHighlightComponent, m_RotationAmplitude, "", "Rotation Amplitude"));
    type->AddField(OX_RTTI_FIELD(type, CHighlightComponent, m_ScaleTime, "", "Scale Time"));
    type->AddField(OX_RTTI_FIELD(type, CHighlightComponent, m_MaxScale, "", "Max Scale"));
    type->AddField(OX_RTTI_FIELD(type, CHighlightComponent, m_DrawIcon, "", "Draw Icon"));
    return true;
}

void CHighlightComponent::TakeColor()
{
    m_HighlightColor[0] = m_Color.r;
    m_HighlightColor[1] = m_Color.g;
    m_HighlightColor[2] = m_Color.b;
}

void CHighlightComponent::OnLoad()
{
    TakeColor();
}

void CHighlightComponent::OnPropertyChange(const CClassField& field)
{
    CWidgetComponent::OnPropertyChange(field);
    if (field.GetName() == "Color")
        TakeColor();
}

SHighlightSettings CHighlightComponent::GetHighlightSettings() const
{
    SHighlightSettings settings;
    settings.glowIntensity = m_GlowIntensity;
    settings.blinks = m_Blinks;
    settings.red = m_HighlightColor[0];
    settings.green = m_HighlightColor[1];
    settings.blue = m_HighlightColor[2];
    settings.rotationAmplitude = m_RotationAmplitude;
    settings.scaleTime = m_ScaleTime;
    settings.maxScale = m_MaxScale;
    settings.drawIcon = m_DrawIcon;
    return settings;
}
} // namespace ox
