#pragma once

// What the event reporter asks of the project: its current game content and
// location, and whether it is running its automatic play-through.
//
// Stand-in: the project does not have game content yet; the project class
// implements this role when it does, so that its shared pointer converts to
// the one the reporter takes.

#include <cstdint>
#include <string>

namespace ox
{
class IEventReportingProject
{
public:
    virtual ~IEventReportingProject() = default;
    // The number of the current game content; 4 when there is none.
    virtual int32_t GetGameContentMode() const = 0;
    // A current game content exists.
    virtual bool HasGameContent() const = 0;
    // The current game content wants its events reported (false without one).
    virtual bool GetGameContentReportFlag() const = 0;
    // The pointer-sized value of the current game content; 0 without one.
    virtual intptr_t GetGameContentValue() const = 0;
    // The name of the current location's hierarchy; empty without one.
    virtual std::string GetCurrentLocationHierarchyName() const = 0;
    virtual bool IsFastForwarding() const = 0;
};
} // namespace ox
