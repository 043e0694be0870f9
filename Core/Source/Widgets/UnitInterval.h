#pragma once

// Values kept within 0..1 (progress, fade levels, chances). A value that is
// not a number becomes 0, so loaded or scripted data cannot carry a NaN on.

namespace ox::widgets
{
inline float ClampToUnit(float value)
{
    return value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f);
}

// Clamps value in place; true when that changed it.
inline bool KeepWithinUnit(float& value)
{
    const float kept = ClampToUnit(value);
    // Also true for a value that is not a number.
    const bool changed = kept != value;
    value = kept;
    return changed;
}
} // namespace ox::widgets
