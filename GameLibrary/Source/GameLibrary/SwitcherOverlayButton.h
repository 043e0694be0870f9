#pragma once

// An image button laid over hierarchy switchers: it shows itself only while
// one of the switchers under it is alive, visible and takes input, and passes
// its clicks on to the first one alive and visible.

#include "GameObjects/ImageButton.h"

#include <memory>
#include <vector>

namespace ox
{
class CHierarchySwitcher;

class CSwitcherOverlayButton : public CImageButton
{
    OX_RTTI_CLASS(CSwitcherOverlayButton, CImageButton)
public:
    // Searches at once, then again after 0.5 s and 1.5 s (switchers made by
    // the location's start-up appear late).
    void EnterLocation() override;
    void LeaveLocation() override;
    void Update(float seconds) override;
    void Click(int32_t button, const vec2& position) override;

    // Appends every switcher of the hierarchy that the button overlaps
    // ("FindSwitcher" for scripts and timers). Repeats change nothing: a
    // switcher already listed is skipped.
    void FindSwitcher();

    size_t GetSwitcherCount() const { return m_Switchers.size(); }

private:
    // In the order found; not saved.
    std::vector<std::weak_ptr<CHierarchySwitcher>> m_Switchers;
};
} // namespace ox
