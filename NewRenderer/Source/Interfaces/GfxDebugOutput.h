#pragma once

// The renderer's developer output: debug texts, debug lines and the word of
// debug flags that switches the statistics, the frame chart and the overdraw
// view.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <memory>

namespace ox
{
class IGfxText2D;

namespace EGfxDebugFlag
{
enum : uint32_t
{
    STATISTICS = 1,
    // Shown only while STATISTICS is set too.
    FRAME_CHART = 2,
    OVERDRAW = 4,
    // The font code does not build fonts from their baked form.
    NO_BAKED_FONTS = 0x8000,
};
} // namespace EGfxDebugFlag

// One pooled debug text; the position (0xFFFF, 0xFFFF) puts it in the column
// laid out at the top left.
struct SGfxDebugText
{
    static constexpr uint16_t AUTO = 0xFFFF;
    uint16_t x = AUTO;
    uint16_t y = AUTO;
    std::shared_ptr<IGfxText2D> m_Text;
};

struct SGfxDebugLine
{
    vec2 m_From;
    vec2 m_To;
    color m_Color;
};
} // namespace ox
