#pragma once

// What the screenshot tour reaches of the engine around it: the console, the
// renderer's screenshot request, the cursor and the inventory.
//
// Stand-in: the engine core, its console, the renderer front end, the cursor
// and the inventory do not exist yet; the engine core fills this in at
// start-up. An empty entry answers as a missing service does.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ox
{
class CHierarchyObject;

// The inventory as the tour drives it; the inventory object implements it.
class IScreenshotTourInventory
{
public:
    virtual ~IScreenshotTourInventory() = default;
    // The inventory is opening or closing.
    virtual bool IsMoving() const = 0;
    // Opens it, marked as a forced open.
    virtual void ForceOpen() = 0;
    // Adds the locker to the inventory's lock list unless it is there.
    virtual void LockInventory(const std::shared_ptr<CHierarchyObject>& locker) = 0;
};

struct SScreenshotTourServices
{
    // Runs a console command line with the current project as its context;
    // false when there is no current project.
    std::function<bool(const std::string&)> m_RunConsoleCommand;
    // Asks the renderer front end to capture the main render target the next
    // time it draws it (capture, format and file are the renderer's); empty
    // when the engine core has no renderer.
    std::function<void()> m_RequestScreenshot;
    // The cursor's visibility of a cursor kind, and setting it; empty without
    // a cursor.
    std::function<bool(int32_t)> m_IsCursorKindVisible;
    std::function<void(int32_t, bool)> m_SetCursorKindVisible;
    // The current inventory (an IScreenshotTourInventory), empty when none.
    std::function<std::shared_ptr<CHierarchyObject>()> m_CurrentInventory;
};

// The process-wide services; main thread only.
SScreenshotTourServices& ScreenshotTourServices();
} // namespace ox
