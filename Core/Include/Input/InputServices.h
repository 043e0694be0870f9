#pragma once

// What the input module asks of the engine around it (the engine core, the
// host, the profile manager, the event reporter, the cursor and the
// renderer). The engine core fills this in when it starts and clears it when
// it stops; until then, and in tests, the defaults answer as a headless
// engine would.

#include "Utilities/MathTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ox
{
class ICursor;
class IInput;

struct SInputServices
{
    // The engine's input object (the core's input getter).
    std::function<std::shared_ptr<IInput>()> m_Input;
    // The core's reaction to the application becoming active or inactive.
    std::function<void(bool)> m_SetApplicationActive;
    // The profile manager's cheats flag.
    std::function<bool()> m_AreCheatsEnabled;
    // The event reporter learns that touch input is used (once a run).
    std::function<void()> m_NotifyFirstInput;
    // The primary screen's size in pixels.
    std::function<vec2i()> m_ScreenSize;
    // The host's "Input" activity pair: an object by name, handed back later.
    std::function<std::shared_ptr<void>(const std::string&)> m_AcquireActivity;
    std::function<void(const std::shared_ptr<void>&)> m_ReleaseActivity;
    // The cursor; without one nothing happens.
    std::function<std::shared_ptr<ICursor>()> m_Cursor;
    // The renderer's debug text at a screen position (text, colour, scale).
    std::function<void(const vec2&, const char*, const color&, float)> m_DrawDebugText;
    // The renderer's debug-text list: one line for this frame (text, colour, scale).
    std::function<void(const std::string&, const color&, float)> m_PrintDebugText;
    // The developer flag test: all the given bits are set.
    std::function<bool(uint32_t)> m_HasDebugFlags;
};

// The process-wide services; change them only while no input is processed.
SInputServices& InputServices();
// The engine's input object through the services; empty without one.
std::shared_ptr<IInput> InputObject();
} // namespace ox
