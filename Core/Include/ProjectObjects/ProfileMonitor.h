#pragma once

// A listener of the profile manager's events. The profile manager keeps the
// listeners that objects add through the project's services and calls them
// on profile events; an object removes its listener when it goes away.

namespace ox
{
class IProfileMonitor
{
public:
    virtual ~IProfileMonitor() = default;
};
} // namespace ox
