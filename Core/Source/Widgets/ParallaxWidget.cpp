#include "Widgets/ParallaxWidget.h"

#include "RTTI/MemberHandle.h"
#include "SchemaAndProperty/DropDownList.h"
#include "WidgetDeclare.h"
#include "Widgets/WidgetServices.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CParallaxWidget, "CParallaxWidget", 0)

namespace
{
MemberHandle s_LayersHandle;
MemberHandle s_EffectScaleHandle;
MemberHandle s_MaximumDistanceHandle;
MemberHandle s_GetMaximumDistanceHandle;
MemberHandle s_SortLayersHandle;

std::shared_ptr<IDropDownList> LayerClasses()
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    FillDropDownListWithClasses(list.get(), "CParallaxWidgetLayer");
    return list;
}
} // namespace

bool CParallaxWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CParallaxWidget;
    s_LayersHandle.Assign(widgets::AddObjectList(type, "Layers", &LayerClasses)
                          << FieldDescription{"List of layers."});
    s_EffectScaleHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_EffectScale, "", "Effect Scale")));
    s_MaximumDistanceHandle.Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_MaximumDistance, "", "Maximum Distance")));
    s_GetMaximumDistanceHandle.Assign(
        widgets::AddCommand(type, "Get Maximum Distance from Layers")
        << FieldDescription{"Set maximum distance to match further layer distance."});
    s_SortLayersHandle.Assign(widgets::AddCommand(type, "Sort Layers")
                              << FieldDescription{"Sorts layers based on distance."});
    type->AddField(OX_RTTI_FIELD(type, C, m_SensorsSensitivity, "", "Sensors Sensitivity"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SensorsOffset, "", "Sensors Offset")) << FieldRange{-1.0f, 1.0f};
    return true;
}

vec2 CParallaxWidget::ApplyAspect(const vec2& motion) const
{
    return ApplyAspectFor(motion, WidgetWindowSize());
}

vec2 CParallaxWidget::ApplyAspectFor(const vec2& motion, const vec2& screen)
{
    if (screen.x == 0.0f || screen.y == 0.0f)
        return motion;
    const float ratio = screen.x / screen.y;
    if (ratio > 1.0f)
        return vec2{motion.x * ratio, motion.y};
    return vec2{motion.x, motion.y / ratio};
}

OX_RTTI_IMPLEMENT(CParallaxWidgetLayer, "CParallaxWidgetLayer", 0x8)

namespace
{
MemberHandle s_UseDistanceHandle;
MemberHandle s_DistanceHandle;
MemberHandle s_ScaleFactorHandle;
MemberHandle s_ContainerHandle;
} // namespace

bool CParallaxWidgetLayer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CParallaxWidgetLayer;
    s_UseDistanceHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_UseDistance, "", "Use Distance")));
    s_DistanceHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Distance, "", "Distance")));
    s_ScaleFactorHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_ScaleFactor, "", "Scale Factor")));
    s_ContainerHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Container, "", "Container")));
    return true;
}
} // namespace ox
