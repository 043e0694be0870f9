#pragma once

// A widget whose layers move by their distance as the device tilts, and its
// layers (non-visual children listed in "Layers").

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"

namespace ox
{
class CParallaxWidget : public CWidget
{
    OX_RTTI_CLASS(CParallaxWidget, CWidget)
public:
    // Corrects a sensor motion for the screen's aspect: the longer side's
    // axis is stretched by the ratio; unchanged when a side is 0.
    vec2 ApplyAspect(const vec2& motion) const;
    // The same for a given screen size.
    static vec2 ApplyAspectFor(const vec2& motion, const vec2& screen);

private:
    float m_EffectScale = 1.0f;
    float m_MaximumDistance = 1.0f;
    vec2 m_SensorsSensitivity{1.0f, 1.0f};
    vec2 m_SensorsOffset;
};

class CParallaxWidgetLayer : public CHierarchyObject
{
    OX_RTTI_CLASS(CParallaxWidgetLayer, CHierarchyObject)
public:
    float GetDistance() const { return m_Distance; }

private:
    bool m_UseDistance = true;
    float m_Distance = 0.0f;
    float m_ScaleFactor = 1.0f;
    reference_ptr<CHierarchyObject2D> m_Container;
};
} // namespace ox
