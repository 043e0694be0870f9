#pragma once

// What the input state asks of the cursor when the pointer's device or
// presence changes.

namespace ox
{
class ICursor
{
public:
    virtual ~ICursor() = default;

    virtual void SetCursorShown(bool shown) = 0;
    // Shows the current cursor again.
    virtual void Refresh() = 0;
    virtual void HideCursorObject() = 0;
};
} // namespace ox
