#pragma once

// The alignment values of labels ("Horizontal Align", "Vertical Align"); the
// numbers are saved.

#include <cstdint>

namespace ox
{
namespace EHorizontalAlign
{
enum TYPE : int32_t
{
    LEFT = 0,
    RIGHT = 1,
    CENTER = 2,
};
} // namespace EHorizontalAlign

namespace EVerticalAlign
{
enum TYPE : int32_t
{
    NONE = 0,
    TOP = 1,
    CENTER = 2,
    BOTTOM = 3,
    SPREAD = 4,
};
} // namespace EVerticalAlign
} // namespace ox
