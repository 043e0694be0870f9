#pragma once

// A scroll bar: two arrows, a slider and a bar between a minimum and a
// maximum value. Dragging, stepping and drawing are the controls'; here are
// its declared members and its value.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"

#include <string>

namespace ox
{
class CScrollBar : public CWidget
{
    OX_RTTI_CLASS(CScrollBar, CWidget)
public:
    enum : uint32_t
    {
        PlaysMechanicsSoundsFlag = 0x800,
    };

    float GetMinValue() const { return m_MinValue; }
    float GetMaxValue() const { return m_MaxValue; }
    float GetValue() const { return m_Value; }
    virtual void SetValue(float value) { m_Value = value; }
    // True while the player drags the slider.
    bool IsDragging() const { return m_Dragging; }
    void SetDragging(bool dragging) { m_Dragging = dragging; }

    const std::string& GetTopArrowSource() const { return m_TopArrowSource; }
    const std::string& GetBottomArrowSource() const { return m_BottomArrowSource; }
    const std::string& GetSliderSource() const { return m_SliderSource; }
    const std::string& GetBackgroundSource() const { return m_BackgroundSource; }

private:
    float m_MaxValue = 1.0f;
    float m_MinValue = 0.0f;
    float m_Value = 0.0f;
    float m_SliderAnimationSpeed = 1.0f;
    float m_Step = 0.1f;
    float m_TopArrowHeight = 17.0f;
    float m_BottomArrowHeight = 17.0f;
    float m_SliderHeight = 17.0f;
    bool m_FlipBottomArrow = true;
    bool m_SliderOverForeground = false;
    std::string m_TopArrowSource = "scroll_arrow.png";
    std::string m_TopArrowOverSource;
    std::string m_BottomArrowSource = "scroll_arrow.png";
    std::string m_BottomArrowOverSource;
    std::string m_SliderSource = "scroll_slider.png";
    std::string m_SliderOverSource;
    std::string m_BackgroundSource = "scroll_background.png";
    std::string m_ForegroundSource;
    std::string m_BarSource;
    unsigned char m_ArrowOverAlphaBlendMode = 1;
    bool m_HorizontalScrollbar = false;
    bool m_WrapBarUV = false;
    std::string m_SoundOnDragEnd;
    bool m_IgnoreSliderOnDrag = false;
    int m_SnapType = 0;
    reference_ptr<CWidget> m_ValueLabel;
    bool m_Dragging = false;
};
} // namespace ox
