#pragma once

// Why an automatic play-through stopped; the project hands the reason to its
// trigger "FastForwardStopped" and to the scripts of its locations.

#include <cstdint>

namespace ox
{
struct EFastForwardStopReason
{
    enum TYPE : int32_t
    {
        FFSR_STOP_CONDITIONS_MET = 0,
        FFSR_MAX_STEPS = 1,
        FFSR_CANCELLED_BY_USER = 2,
        FFSR_NO_ACTION = 3,
        FFSR_SAME_ACTION = 4,
        FFSR_WIDGET_NOT_CLICKABLE = 5,
        FFSR_NO_HUD = 6,
    };
};
} // namespace ox
