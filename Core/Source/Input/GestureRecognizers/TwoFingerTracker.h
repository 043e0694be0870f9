#pragma once

// The two fingers that Pinch and Rotation follow: their ids, where each
// landed (or where the gesture's reference was last taken) and where each is now.

#include "GestureMath.h"
#include "Input/LowInputEvent.h"

namespace ox
{
struct STwoFingerTracker
{
    enum class ESlot
    {
        First,
        Second,
        Unknown,
    };

    int32_t id1 = -1;
    int32_t id2 = -1;
    vec2 start1, start2, current1, current2;
    uint32_t secondTime = 0;

    ESlot Find(int32_t touchId) const
    {
        if (touchId == id1 && id1 != -1)
            return ESlot::First;
        if (touchId == id2 && id2 != -1)
            return ESlot::Second;
        return ESlot::Unknown;
    }

    // The slot of a touch; a new touch takes a free slot (Unknown when both
    // are taken). orphan tells that a second finger was known without a first.
    ESlot Claim(int32_t touchId, bool& orphan)
    {
        orphan = false;
        const ESlot slot = Find(touchId);
        if (slot != ESlot::Unknown)
            return slot;
        if (id1 == -1)
        {
            orphan = id2 != -1;
            id1 = touchId;
            return ESlot::First;
        }
        if (id2 == -1)
        {
            id2 = touchId;
            return ESlot::Second;
        }
        return ESlot::Unknown;
    }

    bool HasTwo() const { return id1 != -1 && id2 != -1; }
    float StartDistance() const { return Gesture::Distance(start1, start2); }
    float CurrentDistance() const { return Gesture::Distance(current1, current2); }
    vec2 Midpoint() const { return Gesture::Midpoint(current1, current2); }

    void Begin(ESlot slot, const STouchEventInfo& touch)
    {
        if (slot == ESlot::First)
            start1 = current1 = touch.position;
        else
        {
            start2 = current2 = touch.position;
            secondTime = touch.time;
        }
    }

    void Move(ESlot slot, const vec2& position)
    {
        (slot == ESlot::First ? current1 : current2) = position;
        // While one finger is down the gesture's reference follows it.
        if (!HasTwo() && slot == ESlot::First)
            start1 = current1;
    }

    // The current positions become the reference.
    void Rebase()
    {
        start1 = current1;
        start2 = current2;
    }

    // A finger lifted: the other one stays, as the first.
    void Release(ESlot slot)
    {
        Rebase();
        if (slot == ESlot::First)
        {
            id1 = id2;
            start1 = start2;
            current1 = current2;
        }
        id2 = -1;
    }

    void Clear() { *this = {}; }
};
} // namespace ox
