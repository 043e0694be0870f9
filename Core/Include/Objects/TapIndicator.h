#pragma once

// The short animation shown where the player tapped. Minimal: its position
// and its start (the actions of "OnPlay"); the scene-object subsystem
// completes it, and it removes itself when its animation ends.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CTapIndicator : public CHierarchyObject
{
    OX_RTTI_CLASS(CTapIndicator, CHierarchyObject)
public:
    void SetPositionAbsolute(const vec2& position) { m_Position = position; }
    const vec2& GetPositionAbsolute() const { return m_Position; }
    // Runs the actions of "OnPlay".
    void Play();
    bool WasPlayed() const { return m_Played; }

private:
    vec2 m_Position;
    bool m_Played = false;
};
} // namespace ox
