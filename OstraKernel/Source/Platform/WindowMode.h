#pragma once

// How the application's window shows the game; the host keeps the mode.

#include "KernelNamespace.h"

#include <cstdint>

namespace OX_KERNEL_NS
{
enum class EWindowMode : int32_t
{
    Windowed = 0,
    FullScreen = 1,
    // The device's own screen at the native resolution.
    DeviceScreen = 2,
    // A desktop window shaped like the current device preset.
    DeviceWindow = 3,
};
} // namespace OX_KERNEL_NS
