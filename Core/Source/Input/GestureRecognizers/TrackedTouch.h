#pragma once

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

namespace ox
{
// The one touch a recognizer follows: the first it sees.
struct STrackedTouch
{
    int32_t id = -1;
    bool began = false;
    vec2 start;
    uint32_t startTime = 0;

    // Takes the first touch seen; false for every other touch.
    bool Follows(const STouchEventInfo& touch)
    {
        if (id == -1)
            id = touch.touchId;
        return touch.touchId == id;
    }

    void Begin(const STouchEventInfo& touch)
    {
        began = true;
        start = touch.position;
        startTime = touch.time;
    }

    // It began more than the given milliseconds before now.
    bool Older(uint32_t now, uint32_t milliseconds) const
    {
        return began && Gesture::Elapsed(startTime, now) > milliseconds;
    }

    float DistanceFrom(const vec2& position) const { return Gesture::Distance(position, start); }

    void Clear() { *this = {}; }
};
} // namespace ox
