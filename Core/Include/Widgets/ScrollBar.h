#pragma once

// A value bar: a horizontal or vertical track with an arrow at each end, a
// draggable thumb ("slider" in its properties), an optional fill bar, a
// background and a foreground, and hover images for the arrows and the
// thumb. Its value lies between "Min Value" and "Max Value" and changes by
// arrow and track clicks, dragging and the game-pad commands 4 and 5; it can
// snap to multiples of "Step" at once or gliding ("Snap Type" 1 and 2).
// Changes fire "On change value"; a change by the player ends with
// "ValueSteady".
//
// Degenerate values are guarded: Max = Min gives the ratio 0, a "Step" of at
// most 0 disables stepping and snapping, and a track of at most 0 (the
// arrows and the thumb fill the bar) skips mapping points and the layout.

#include "RTTI/ReferencePtr.h"
#include "Widgets/Widget.h"

#include <memory>
#include <string>

namespace ox
{
class CDynamicLabel;
class IGfxImage2D;

class CScrollBar : public CWidget
{
    OX_RTTI_CLASS(CScrollBar, CWidget)
public:
    enum : uint32_t
    {
        PlaysMechanicsSoundsFlag = 0x800,
    };
    // The nine drawables, in the order they are made.
    enum EImage : int
    {
        Background,
        Bar,
        TopArrow,
        BottomArrow,
        TopArrowHover,
        BottomArrowHover,
        Thumb,
        ThumbHover,
        Foreground,
        ImageCount,
    };
    // Seconds between the last game-pad step and its sound.
    static constexpr float kStepSoundDelay = 0.3f;

    CScrollBar();
    ~CScrollBar() override;

    float GetMinValue() const { return m_MinValue; }
    float GetMaxValue() const { return m_MaxValue; }
    float GetValue() const { return m_Value; }
    float GetStep() const { return m_Step; }
    int GetSnapType() const { return m_SnapType; }
    float GetSnapTarget() const { return m_SnapTarget; }
    bool IsAnimating() const { return m_Animating; }
    // With "Snap Type" 2 the value becomes the target of a glide; otherwise
    // "Value" is written as an editor change would.
    virtual void SetValue(float value);
    // Writes "Min Value", then "Max Value", as editor changes.
    void SetRange(float minValue, float maxValue);
    void SetStep(float step);
    // Stores "Snap Type" without report or refresh.
    void SetSnapType(int type) { m_SnapType = type; }
    // Maps a world point on the track to a value and applies it.
    virtual void SetValueFromPoint(const vec2& point);
    // True while the player drags the thumb.
    bool IsDragging() const { return m_Dragging; }
    void SetDragging(bool dragging) { m_Dragging = dragging; }
    bool IsOverTopArrow() const { return m_HoverTop; }
    bool IsOverBottomArrow() const { return m_HoverBottom; }
    const std::shared_ptr<IGfxImage2D>& GetImage(EImage image) const { return m_Images[image]; }

    const std::string& GetTopArrowSource() const { return m_TopArrowSource; }
    const std::string& GetBottomArrowSource() const { return m_BottomArrowSource; }
    const std::string& GetSliderSource() const { return m_SliderSource; }
    const std::string& GetBackgroundSource() const { return m_BackgroundSource; }

    // ---- Inherited ---------------------------------------------------------------
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loaded) override;
    void OnLoad() override;
    void EnterLocation() override;
    void Update(float deltaTime) override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;
    void AssignRenderPriorities(bool changed) override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs) override;
    bool CanFastForward(float& time) override;
    void FastForward() override;
    void Click(int32_t type, const vec2& position) override;
    void DragStart(SDragGestureEventInfo& drag) override;
    void DragUpdate(SDragGestureEventInfo& drag) override;
    void DragEnd(SDragGestureEventInfo& drag) override;
    void DragCancel(SDragGestureEventInfo& drag) override;
    void GestureStart(SGestureEventInfo* gesture) override;
    void GestureUpdate(SGestureEventInfo* gesture) override;
    void GestureEnd(SGestureEventInfo* gesture) override;
    void GestureCancel(SGestureEventInfo* gesture) override;
    void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void MouseMoveOver(const vec2& position) override;
    void GetGestureTypes(CGestureTypeSet& types) const override;
    void GetGamepadCommands(std::vector<int32_t>& commands) const override;
    bool HandleGamepadCommand(int32_t command) override;

private:
    // Along the track: the bar's length, a local point's coordinate.
    float Along() const;
    float Across() const;
    float AlongOf(const vec2& local) const { return m_HorizontalScrollbar ? local.x : local.y; }
    float Track() const;
    float Ratio() const;
    float ThumbStart() const;
    const std::string& Source(EImage image) const;
    // Writes "Value" and reports the change.
    void WriteValue(float value);
    // The sound "Sound on drag end", "ValueSteady", and with "Snap Type" 2
    // the glide.
    void FinishUserChange();
    void StartSnapAnimation();
    // Value becomes the target, the glide ends and "No Input" is restored.
    void EndSnapAnimation();
    void UpdateLayout();
    void UpdateValueLabel();
    void ReloadImages();
    void UpdateBackgroundVisibility();
    void UpdateHoverImages();
    void UpdateHover(const vec2& point);
    void ClearArrowHover();
    void ShowIfVisible(std::initializer_list<EImage> images, bool visible);

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    float m_Step = 0.1f;
    int m_SnapType = 0;
    float m_SliderAnimationSpeed = 1.0f;
    float m_Value = 0.0f;
    float m_TopArrowHeight = 17.0f;
    float m_BottomArrowHeight = 17.0f;
    float m_SliderHeight = 17.0f;
    bool m_FlipBottomArrow = true;
    bool m_HorizontalScrollbar = false;
    bool m_SliderOverForeground = false;
    bool m_WrapBarUV = false;
    std::string m_TopArrowSource = "scroll_arrow.png";
    std::string m_TopArrowOverSource;
    std::string m_BottomArrowSource = "scroll_arrow.png";
    std::string m_BottomArrowOverSource;
    std::string m_SliderSource = "scroll_slider.png";
    std::string m_SliderOverSource;
    std::string m_BackgroundSource = "scroll_background.png";
    std::string m_ForegroundSource;
    std::string m_SoundOnDragEnd;
    unsigned char m_ArrowOverAlphaBlendMode = 1;
    std::string m_BarSource;
    reference_ptr<CDynamicLabel> m_ValueLabel;
    bool m_IgnoreSliderOnDrag = false;

    std::shared_ptr<IGfxImage2D> m_Images[ImageCount];
    float m_SnapTarget = 0.0f;
    bool m_Animating = false;
    bool m_Dragging = false;
    bool m_HoverTop = false;
    bool m_HoverBottom = false;
    bool m_HoverThumb = false;
    bool m_LayoutDirty = true;
    bool m_InputWasFree = true;
    float m_StepSoundDelay = 0.0f;
    bool m_StepSoundPending = false;
};
} // namespace ox
