#pragma once

// What the 2-D scenes ask of the engine above them: the project's screen
// size and native resolution, its scene-deformation switch and the device
// preset's keys. The engine core fills it when it starts; until then, and
// in tests, a 1024x768 screen and native resolution, no override and no
// device information.

#include "Utilities/MathTypes.h"

#include <functional>

namespace ox
{
struct SSceneServices
{
    // The screen size the project keeps (the game area in pixels).
    std::function<vec2i()> m_ScreenSize;
    // The project's native resolution.
    std::function<vec2i()> m_NativeResolution;
    // The project's "Override Scene Deformation".
    std::function<bool()> m_OverrideSceneDeformation;
    // The current device preset as an identity (null: no device information)
    // and one of its keys (null when it has no such key).
    std::function<const void*()> m_CurrentDevice;
    std::function<const char*(const char*)> m_DeviceProperty;
};

SSceneServices& SceneServices();
} // namespace ox
