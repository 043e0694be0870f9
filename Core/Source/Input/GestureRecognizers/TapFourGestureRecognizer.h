#pragma once

#include "Input/IGestureRecognizer.h"

#include <array>

namespace ox
{
// Four fingers that each land and lift within 0.4 cm and 600 ms, all four
// down before the first lifts.
class CTapFourGestureRecognizer final : public IGestureRecognizer
{
public:
    CTapFourGestureRecognizer();
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void TimeTick(uint32_t now) override;
    void Reset() override;
    void Cancel() override { CancelOneShot(); }

private:
    struct SSlot
    {
        int32_t touchId = -1;
        vec2 start;
        uint32_t startTime = 0;
    };

    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;
    bool IsWithinLimits(const SSlot& slot, const STouchEventInfo& touch) const;

    SGestureEventInfo m_info;
    float m_maxDistance;
    std::array<SSlot, 4> m_slots;
    size_t m_seen = 0;
};
} // namespace ox
