#pragma once

// A horizontal strip of images that wraps around: at any position two
// neighbouring images share the widget's rectangle, and a row of page dots
// marks the current image. Creating the drawables, dragging and auto scroll
// are the controls'; here are the layout for a position and the dots.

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

    // Shows, sizes and places the images for the current position.
    void LayoutImages();
    // Gives every dot its texture for the current position.
    void UpdateDots();

    // The scroll position (in images); the 2-D placement keeps its own setter.
    using CWidget::SetPosition;
    float GetPosition() const { return m_Position; }
    void SetPosition(float position) { m_Position = position; }
    // The drawables, which the controls create.
    std::vector<std::shared_ptr<IGfxWideImage2D>>& ImageDrawables() { return m_ImageDrawables; }
    std::vector<std::shared_ptr<IGfxImage2D>>& Dots() { return m_Dots; }

private:
    std::vector<std::string> m_Images;
    std::string m_UsedDotFilename;
    std::string m_UnusedDotFilename;
    vec2 m_DotsPositionInPercent{50.0f, 85.0f};
    float m_AutoScrollTime = 2.0f;
    float m_AutoScrollAnimationTime = 0.5f;
    bool m_AutoScroll = false;
    std::vector<std::shared_ptr<IGfxWideImage2D>> m_ImageDrawables;
    std::vector<std::shared_ptr<IGfxImage2D>> m_Dots;
    float m_Position = 0.0f;
};
} // namespace ox
