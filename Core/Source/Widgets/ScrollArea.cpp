#include "Widgets/ScrollArea.h"

#include "RTTI/FunctionTypeInfoImpl.h"
#include "Utilities/Log.h"
#include "WidgetDeclare.h"
#include "Widgets/ScrollBar.h"

#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CScrollArea, "CScrollArea", 0)

bool CScrollArea::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScrollArea;
    const size_t bits = offsetof(C, m_BoolFields);
    type->AddField(OX_RTTI_FIELD(type, C, m_AnchorToMove, "", "Anchor to move"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScrollbarPanel, "", "Scrollbar panel"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Scrollbar, "", "Scrollbar"));
    widgets::AddFlagField(type, bits, "Auto Scroll", AutoScrollFlag);
    widgets::AddFlagField(type, bits, "Auto Scroll Loop", AutoScrollLoopFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollSpeed, "", "Auto Scroll Speed"));
    type->AddField(OX_RTTI_FIELD(type, C, m_AutoScrollRestoreTime, "", "Auto Scroll Restore Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapMode, "", "Snap Mode"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapTopOffset, "", "Snap Top Offset"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapBottomOffset, "", "Snap Bottom Offset"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapSections, "", "Snap Sections"));
    type->AddField(OX_RTTI_FIELD(type, C, m_EnableScrollbarFade, "", "Enable Scrollbar Fade"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScrollbarFadeTime, "", "Scrollbar FadeIn/Out Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ScrollbarVisibleTime, "", "Scrollbar Visible Time"));
    widgets::AddActionList(type, "OnAutoScrollEnd");
    widgets::AddActionList(type, "OnAutoScrollLoop");
    widgets::AddActionList(type, "OnScrollEnd");
    type->AddFunction(MakeFunctionDef("ScrollBarChangedValue", &C::ScrollBarChangedValue, 0));
    type->AddFunction(MakeFunctionDef("OnScrollBarFadeInFinished", &C::OnScrollBarFadeInFinished, 0));
    type->AddFunction(MakeFunctionDef("OnScrollBarFadeOutFinished", &C::OnScrollBarFadeOutFinished, 0));
    return true;
}

CScrollArea::CScrollArea()
{
    m_BoolFields |= AutoScrollLoopFlag;
}

void CScrollArea::AdjustScrollPosition(float fraction)
{
    if (const std::shared_ptr<CWidget> panel = m_ScrollbarPanel.lock())
    {
        const vec2 size =
            VectorWorldToLocal(panel->VectorLocalToWorld(vec2{panel->GetWidth(), panel->GetHeight()}));
        const float travel = GetHeight() - size.y;
        if (travel <= 0.0f)
            return;
        const float y = std::trunc(travel * fraction + 0.5f);
        const float x = std::trunc(GetWidth() - size.x + 0.5f);
        panel->SetPosition(panel->PointWorldToParent(PointLocalToWorld(vec2{x, y}, false), false));
        if (!m_IndicatorShown)
        {
            panel->FadeIn(0.125f);
            m_IndicatorTimer = 0.0f;
            m_IndicatorShown = true;
        }
    }
    const std::shared_ptr<CScrollBar> bar = m_Scrollbar.lock();
    if (!bar)
        return;
    if (bar->IsDragging())
    {
        OX_LOG_INFO("ox::CScrollArea::AdjustScrollPosition", 0, "DraggingScrollBar");
        return;
    }
    m_UpdatingBar = true;
    bar->SetValue(bar->GetMinValue() + (bar->GetMaxValue() - bar->GetMinValue()) * fraction);
    if (!m_BarShown && m_EnableScrollbarFade && !m_BarFadeRunning)
    {
        m_BarFadeRunning = true;
        bar->ConnectUniqueTriggerTo("OnFadeInFinished", GetSelf(), "OnScrollBarFadeInFinished");
        bar->SetAlpha(0.0f);
        bar->FadeIn(m_ScrollbarFadeTime);
    }
    m_UpdatingBar = false;
}

// Following the bar's value belongs to the controls; it ignores the changes
// the area makes itself (IsUpdatingBar).
void CScrollArea::ScrollBarChangedValue() {}

void CScrollArea::OnScrollBarFadeInFinished(const SEventCallInfo&)
{
    m_BarShown = true;
    m_BarFadeRunning = false;
}

void CScrollArea::OnScrollBarFadeOutFinished(const SEventCallInfo&)
{
    m_BarShown = false;
    m_BarFadeRunning = false;
}

void CScrollArea::SetScrollbarPanel(const std::shared_ptr<CWidget>& panel)
{
    m_ScrollbarPanel = reference_ptr<CWidget>(panel);
}

void CScrollArea::SetScrollbar(const std::shared_ptr<CScrollBar>& bar)
{
    m_Scrollbar = reference_ptr<CScrollBar>(bar);
}
} // namespace ox
