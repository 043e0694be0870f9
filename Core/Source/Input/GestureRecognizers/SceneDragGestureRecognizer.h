#pragma once

#include "Input/IGestureRecognizer.h"

#include <map>
#include <set>

namespace ox
{
// A one-finger drag of the scene that begins only after a second finger has
// been lifted, once the remaining finger moves 0.1 cm from where it was then.
class CSceneDragGestureRecognizer final : public IGestureRecognizer
{
public:
    CSceneDragGestureRecognizer();
    CGestureTypeSet GetRequiredFailures() const override { return {EGestureType::Drag}; }
    void AddTouchEvent(const STouchEventInfo& touch) override;
    void Reset() override;
    vec2 GetReportPosition() const override { return m_reference; }

private:
    SGestureEventInfo& Record() override { return m_info; }
    void OnStart() override;
    void OnFailed() override { ReportFailed(); }

    SDragGestureEventInfo m_info;
    float m_startDistance;
    std::map<int32_t, vec2> m_lastPositions;
    std::set<int32_t> m_down;
    size_t m_mostDown = 0;
    vec2 m_reference;
};
} // namespace ox
