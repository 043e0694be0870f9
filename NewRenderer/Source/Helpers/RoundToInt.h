#pragma once

namespace ox
{
// Adds 0.5 and truncates toward zero (so -1.7 gives -1): pixel sizes and
// viewport rectangles of the renderer are rounded this way.
inline int RoundToInt(float value)
{
    return static_cast<int>(value + 0.5f);
}
} // namespace ox
