#pragma once

// The look of a widget's highlight effect; a widget that starts its
// highlighter runs it with these values instead of its own.

#include "Utilities/MathTypes.h"
#include "Widgets/Components/WidgetComponent.h"
#include "Widgets/Widget.h"

namespace ox
{
class CHighlightComponent : public CWidgetComponent
{
    OX_RTTI_CLASS(CHighlightComponent, CWidgetComponent)
public:
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;

    // The values handed to the widget (its start flag is the widget's own).
    SHighlightSettings GetHighlightSettings() const;

private:
    void TakeColor();

    float m_GlowIntensity = 0.9f;
    bool m_Blinks = true;
    float m_HighlightColor[3] = {0.75f, 0.66f, 0.008f};
    float m_RotationAmplitude = 0.01f;
    float m_ScaleTime = 0.2f;
    float m_MaxScale = 1.4f;
    bool m_DrawIcon = true;
    color m_Color{0.75f, 0.66f, 0.008f, 1.0f};
};
} // namespace ox
