#pragma once

// A picture carousel: a list of pictures, each filling the widget, of which
// one shows at a time. A sideways swipe moves to the next or previous picture
// (the pictures follow the finger, then glide to rest); it can also advance
// by itself. The list wraps around, and optional page dots mark the current
// picture. At any position two neighbouring pictures share the rectangle.

#include "Widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IGfxImage2D;
class IGfxWideImage2D;

class CScrollImage : public CWidget
{
    OX_RTTI_CLASS(CScrollImage, CWidget)
public:
    enum : uint32_t
    {
        AutoScrollFlag = 0x80,
    };
    // A drag released faster than this (units per second) moves one picture.
    static constexpr float kFlingSpeed = 400.0f;

    // Which images show at a position and how: the right-hand part of the
    // current image from the left edge, then the left-hand part of the next
    // one, overlapping it by one pixel.
    struct SStrip
    {
        size_t m_Current = 0;
        size_t m_Next = 0;
        bool m_NextShown = false;
        float m_CurrentWidth = 0.0f;
        float m_CurrentU0 = 0.0f; // u runs from here to 1
        float m_NextX = 0.0f;
        float m_NextWidth = 0.0f;
        float m_NextU1 = 0.0f; // u runs from 0 to here
    };
    // False when there is nothing to lay out (no image, or a width of 0 or
    // less). The position wraps into 0..count; a non-finite one counts as 0.
    static bool ComputeStrip(size_t count, float position, float width, SStrip& strip);
    // The dot of the rounded position; -1 (no dot) when it is negative.
    static int ComputeDot(size_t count, float position);

    // One drawable per entry of "Images" and, when both dot names are set,
    // one dot per picture; all set up for the widget's size.
    void CreateImages();
    // Shows, sizes and places the images for the current position.
    void LayoutImages();
    // Gives every dot its texture for the current position.
    void UpdateDots();
    // Glides to the next, the previous or the nearest picture.
    void GoToNext();
    void GoToPrevious();
    void SnapToNearest();

    // The scroll position (in images); the 2-D placement keeps its own setter.
    using CWidget::SetPosition;
    float GetPosition() const { return m_Position; }
    void SetPosition(float position) { m_Position = position; }
    bool IsGliding() const { return m_Gliding; }
    float GetGlideTarget() const { return m_GlideTarget; }
    float GetGlideDuration() const { return m_GlideDuration; }
    bool IsDragging() const { return m_Dragging; }
    bool IsPressed() const { return m_Pressed; }
    void SetImages(const std::vector<std::string>& images) { m_ImageFilenames = images; }
    // The drawables.
    std::vector<std::shared_ptr<IGfxWideImage2D>>& ImageDrawables() { return m_Images; }
    std::vector<std::shared_ptr<IGfxImage2D>>& Dots() { return m_Dots; }

    void GetGestureTypes(CGestureTypeSet& types) const override;
    void DragStart(SDragGestureEventInfo& drag) override;
    void DragUpdate(SDragGestureEventInfo& drag) override;
    void DragEnd(SDragGestureEventInfo& drag) override;
    void DragCancel(SDragGestureEventInfo& drag) override;
    void GestureStart(SGestureEventInfo* gesture) override;
    void GestureEnd(SGestureEventInfo* gesture) override;
    void GestureCancel(SGestureEventInfo* gesture) override;
    void Update(float deltaTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void OnVisibilityChange() override;

private:
    void StartGlide(float target);
    void EndDrag();

    float m_AutoScrollTime = 2.0f;
    float m_AutoScrollAnimationTime = 0.5f;
    vec2 m_DotsPositionInPercent{50.0f, 85.0f};
    std::string m_UsedDotFilename;
    std::string m_UnusedDotFilename;
    std::vector<std::string> m_ImageFilenames;

    std::vector<std::shared_ptr<IGfxWideImage2D>> m_Images;
    std::vector<std::shared_ptr<IGfxImage2D>> m_Dots;
    float m_Position = 0.0f;
    bool m_Gliding = false;
    float m_GlideStart = 0.0f;
    float m_GlideTarget = 0.0f;
    float m_GlideDuration = 0.0f;
    float m_GlideElapsed = 0.0f;
    bool m_Dragging = false;
    bool m_Pressed = false;
    vec2 m_PressPoint;
    float m_PressPosition = 0.0f;
    float m_DragVelocity = 0.0f;
    float m_AutoScrollCountdown = 0.0f;
};
} // namespace ox
