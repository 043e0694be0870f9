#pragma once

// The feature pack's dashboard: an overlay of the platform that can ask the
// game to show its main menu.

#include <functional>

namespace ox
{
class IDashboardService
{
public:
    virtual ~IDashboardService() = default;
    // The callback the dashboard runs when it asks for the main menu; an
    // empty one clears it.
    virtual void SetOnShowMainMenuCallback(std::function<void()> callback) = 0;
};
} // namespace ox
