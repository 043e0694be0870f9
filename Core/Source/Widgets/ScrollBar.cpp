#include "Widgets/ScrollBar.h"

#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CScrollBar, "CScrollBar", 0)

bool CScrollBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScrollBar;
    using widgets::AsImageFile;
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxValue, "", "Max Value"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinValue, "", "Min Value"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Value, "", "Value"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderAnimationSpeed, "", "Slider Animation Speed"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Step, "", "Step"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TopArrowHeight, "", "Top Arrow Height"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BottomArrowHeight, "", "Bottom Arrow Height"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderHeight, "", "Slider Height"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FlipBottomArrow, "", "Flip Bottom Arrow"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderOverForeground, "", "Slider Over Foreground"));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TopArrowSource, "", "Top Arrow Source")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TopArrowOverSource, "", "Top Arrow Over Source")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BottomArrowSource, "", "Bottom Arrow Source")));
    AsImageFile(
        type->AddField(OX_RTTI_FIELD(type, C, m_BottomArrowOverSource, "", "Bottom Arrow Over Source")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_SliderSource, "", "Slider Source")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_SliderOverSource, "", "Slider Over Source")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BackgroundSource, "", "Background Source")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_ForegroundSource, "", "Foreground Source")));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BarSource, "", "Bar Source")));
    type->AddField(OX_RTTI_FIELD(type, C, m_ArrowOverAlphaBlendMode, "", "Arrow Over Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalScrollbar, "", "Horizontal Scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_WrapBarUV, "", "Wrap Bar UV"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SoundOnDragEnd, "", "Sound on drag end"))
        << FieldFlags{CFF_FILENAME};
    type->AddField(OX_RTTI_FIELD(type, C, m_IgnoreSliderOnDrag, "", "Ignore slider on drag"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapType, "", "Snap Type"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ValueLabel, "", "Value label"));
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Plays mechanics sounds",
                          PlaysMechanicsSoundsFlag);
    type->AddTriggerDef(MakeTriggerDef<void()>("On change value"));
    type->AddTriggerDef(MakeTriggerDef<void()>("ValueSteady"));
    return true;
}
} // namespace ox
