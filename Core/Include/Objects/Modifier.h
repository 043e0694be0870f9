#pragma once

// A timer that interpolates a reflected property of a target object over its
// interval: once started it writes start + (end - start) x t into the bound
// field on every update, t running from 0 to 1 with the elapsed time, and the
// target is told of each change as if the field had been edited.
//
// Minimal: float and vec2 fields only, linear interpolation; the scene-object
// subsystem completes it.

#include "HierarchyAndObjects/ObjectRoles.h"
#include "Objects/Timer.h"
#include "Utilities/MathTypes.h"

#include <array>
#include <cstdint>
#include <memory>

namespace ox
{
class CClassField;

class CModifier : public CTimer, public IModifierRole
{
    OX_RTTI_CLASS(CModifier, CTimer)
public:
    bool BindField(const std::shared_ptr<CRttiClass>& target, std::string_view group,
                   std::string_view name) override;
    void SetRange(float start, float end) override;
    void SetRange(const vec2& start, const vec2& end) override;

    void SetTimerSettings(float interval, bool looped, bool useFastForward, bool autoDelete) override;
    // Writes the start value at once.
    void StartTimer() override;
    void Update(float deltaTime) override;
    // Writes the end value.
    void FastForward() override;

private:
    // Writes the value at t (0..1) into the bound field.
    void Apply(float t);

    std::weak_ptr<CRttiClass> m_Target;
    std::shared_ptr<CClassField> m_Field;
    std::array<float, 2> m_Start{};
    std::array<float, 2> m_End{};
    // 1 for a float, 2 for a vec2; 0 before a range is set.
    uint8_t m_Components = 0;
    float m_Duration = 1.0f;
    bool m_FastForwardAllowed = false;
    float m_Time = 0.0f;
};
} // namespace ox
