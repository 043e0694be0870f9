#pragma once

// A scenario plays its tracks together; the tracks of an extended scenario
// keep their keys as objects instead of packing them as track data. A fader
// scenario is the screen fader that the project plays around map switches.
//
// Minimal: holds only what the object model and the project read of them
// (their classes, playing, the end trigger, a fader's direction and kind,
// the length and scrubbing to a time); the scene-object subsystem completes
// them.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <cstdint>

namespace ox
{
class CScenario : public CHierarchyObject
{
    OX_RTTI_CLASS(CScenario, CHierarchyObject)
public:
    virtual void Play() { m_Playing = true; }
    // Clears "Playing"; the time and the property values stay.
    virtual void Stop() { m_Playing = false; }
    // Whether the scenario is playing (not whether its object began play).
    bool IsPlaying() const { return m_Playing; }
    // The length in seconds, computed anew from the tracks (none yet: 0).
    virtual float ComputeDuration() { return 0.0f; }
    // Recomputes the length and keeps it (also called UpdateTotalTime).
    virtual float UpdateTotalTime() { return m_TotalTime = ComputeDuration(); }
    // The length kept by the last UpdateTotalTime.
    float GetTotalScenarioTime() const { return m_TotalTime; }
    bool IsPlayingForward() const { return m_Forward; }
    float GetPlayedTime() const { return m_PlayedTime; }
    // Moves the clock to the time (negative counts as 0); reaching the end of
    // the current direction stops the scenario and fires "OnEnd".
    virtual void SetPlayedTime(float seconds);
    // Puts the tracks' objects at their values for the time; the clock stays.
    virtual void SetObjectsProperties(float) {}
    // Back to the start of the current direction (0 forward, the length
    // backward), applied to the tracks.
    virtual void RewindToStart();
    // Jumps to the end: a playing scenario stops and fires "OnEnd".
    void FastForward() override;

private:
    bool m_Playing = false;
    bool m_Forward = true;
    float m_TotalTime = 0.0f;
    float m_PlayedTime = 0.0f;
};

class CScenarioEx : public CScenario
{
    OX_RTTI_CLASS(CScenarioEx, CScenario)
};

class CFaderScenario : public CScenario
{
    OX_RTTI_CLASS(CFaderScenario, CScenario)
public:
    // 0 fades in (a map was entered), 1 fades out (a map is left).
    int32_t GetDirection() const { return m_Direction; }
    // The kind of map served: 0 other maps, 1 cut scenes, 2 main menus, 3 any.
    int32_t GetType() const { return m_Type; }

    // Registers with the project of its hierarchy.
    void OnLoad() override;
    // A fader of a kind other than 0 registers again when its map is entered.
    void EnterLocation() override;
    // Unregisters from the project.
    void Deinitialize(uint32_t reason) override;

private:
    int32_t m_Direction = 0;
    int32_t m_Type = 0;
};
} // namespace ox
