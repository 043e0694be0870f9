#pragma once

// The developer console shown inside the game. The console subsystem sets its
// own; until then the default console does nothing.

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CHierarchy;

class IInGameConsole
{
public:
    virtual ~IInGameConsole() = default;
    // Called by the engine core's shut-down before anything is released.
    virtual void Shutdown() = 0;
    // The project's frame: the time step, whether the console is shown, the
    // typed line (handed over once, then empty) and the map being played.
    virtual void Update(float delta) { (void)delta; }
    virtual bool IsActive() const { return false; }
    virtual std::string TakeCommand() { return {}; }
    virtual void SetCurrentMap(const std::shared_ptr<CHierarchy>& map) { (void)map; }
    // Keys and typed characters while the game runs; true when the console
    // took the key (the default console takes none).
    virtual bool OnKeyDown(int key, uint32_t modifiers)
    {
        (void)key;
        (void)modifiers;
        return false;
    }
    virtual void OnChar(uint32_t character) { (void)character; }

    // The current console: the one set last, else the default.
    static IInGameConsole& Get();
    // Null restores the default. The caller keeps the console alive.
    static void Set(IInGameConsole* console);
};
} // namespace ox
