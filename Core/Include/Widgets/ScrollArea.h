#pragma once

// A widget that scrolls content and shows where the content stands with an
// indicator panel sliding along its right edge and a scroll bar that can fade
// in. Dragging, auto scroll, snapping and the per-frame fades are the
// controls'; here is the placing of both indicators for a scroll fraction.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"
#include "Widgets/WidgetLookups.h"

namespace ox
{
class CScrollBar;
struct SEventCallInfo;

class CScrollArea : public CWidget
{
    OX_RTTI_CLASS(CScrollArea, CWidget)
public:
    enum : uint32_t
    {
        AutoScrollFlag = 0x80,
        AutoScrollLoopFlag = 0x100,
    };

    CScrollArea();

    // Places the indicator panel for the fraction (0 top, 1 bottom; not
    // clamped) and sets the scroll bar's value, unless the player drags it.
    void AdjustScrollPosition(float fraction);

    void ScrollBarChangedValue();
    void OnScrollBarFadeInFinished(const SEventCallInfo& info);
    void OnScrollBarFadeOutFinished(const SEventCallInfo& info);

    void SetScrollbarPanel(const std::shared_ptr<CWidget>& panel);
    void SetScrollbar(const std::shared_ptr<CScrollBar>& bar);
    void SetScrollbarFade(bool enabled, float time)
    {
        m_EnableScrollbarFade = enabled;
        m_ScrollbarFadeTime = time;
    }
    bool IsIndicatorShown() const { return m_IndicatorShown; }
    bool IsBarFadeRunning() const { return m_BarFadeRunning; }
    bool IsBarShown() const { return m_BarShown; }
    // True only while the area itself sets the scroll bar's value.
    bool IsUpdatingBar() const { return m_UpdatingBar; }
    SnapPositionSet& SnapPositions() { return m_SnapPositions; }

private:
    reference_ptr<CHierarchyObject2D> m_AnchorToMove;
    reference_ptr<CWidget> m_ScrollbarPanel;
    reference_ptr<CScrollBar> m_Scrollbar;
    float m_AutoScrollSpeed = 50.0f;
    float m_AutoScrollRestoreTime = 3.0f;
    bool m_SnapMode = false;
    float m_SnapTopOffset = 0.0f;
    float m_SnapBottomOffset = 0.0f;
    int m_SnapSections = 0;
    bool m_EnableScrollbarFade = false;
    float m_ScrollbarFadeTime = 0.5f;
    float m_ScrollbarVisibleTime = 2.0f;

    bool m_IndicatorShown = false;
    float m_IndicatorTimer = 0.0f;
    bool m_BarShown = false;
    bool m_BarFadeRunning = false;
    bool m_UpdatingBar = false;
    SnapPositionSet m_SnapPositions;
};
} // namespace ox
