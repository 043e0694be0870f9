#pragma once

// What the dialogs ask of the engine core: the device preset's platform code,
// the host's quit request, the reporting service's game events and whether
// there is a sound device. The engine core fills it at start-up and
// clears it at shut-down; tests fill it themselves. Empty, the platform is
// none (-1), nothing quits, nothing is reported and a sound device exists.

#include <cstdint>
#include <functional>

namespace ox
{
struct SDialogServices
{
    // 1 Mac OS X, 2 iOS, 3 Android, ...
    std::function<int32_t()> m_PlatformCode;
    // Asks the host to close the application in order.
    std::function<void()> m_PostQuit;
    // Hands a game event (name, argument) to the reporting service.
    std::function<void(const char* name, const char* value)> m_ReportEvent;
    // Whether the engine has an audio device.
    std::function<bool()> m_HasAudioDevice;
};

SDialogServices& DialogServices();

// The platform code is 1, 2 or 3 (Mac OS X, iOS, Android): platforms whose
// convention swaps the answer buttons.
bool IsMacOrMobilePlatform();
} // namespace ox
