#pragma once

// The developer console shown inside the game. The console subsystem sets its
// own; until then the default console does nothing.

namespace ox
{
class IInGameConsole
{
public:
    virtual ~IInGameConsole() = default;
    // Called by the engine core's shut-down before anything is released.
    virtual void Shutdown() = 0;

    // The current console: the one set last, else the default.
    static IInGameConsole& Get();
    // Null restores the default. The caller keeps the console alive.
    static void Set(IInGameConsole* console);
};
} // namespace ox
