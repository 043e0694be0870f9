#pragma once

// What the movie panels and the lip-sync widget ask of the sound and music
// managers and of the loaded content. Those live above the widgets, so the engine core fills this in
// when it starts; until then, and in tests that do not fill it, the defaults
// answer as an engine without an audio device: no music, no sound objects.
// Sounds themselves are played through HierarchyServices().m_PlaySoundByName.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IAVSyncTimer;
class ISoundInstance;

// One low-level sound object of a playing sound.
struct SSoundObjectState
{
    bool m_Playing = false;
    float m_Position = 0.0f; // seconds
    float m_Duration = 0.0f; // seconds
};

struct SWidgetMediaServices
{
    // An audio device and a music manager exist, music is not disabled and
    // the device is not suspended.
    std::function<bool()> m_MusicAvailable;
    // The audio device's disabled (suspended) query; false without a device.
    std::function<bool()> m_AudioDisabled;
    // Stops the background music, at once or with the music manager's fade time.
    std::function<void(bool immediately)> m_StopMusic;
    // Raises the music manager's waiting time to at least the seconds and
    // asks it to play.
    std::function<void(float seconds)> m_PlayMusicAfter;
    // Stops every playing copy of the named sound, fading out or at once.
    std::function<void(const std::string& name, bool fadeOut)> m_StopSound;
    // The low-level objects of a playing sound, in the sound's order. Only
    // reads the sound: the lip-sync passes one it holds no reference to.
    std::function<void(ISoundInstance& sound, std::vector<SSoundObjectState>& out)> m_SoundObjects;
    // A clock that follows the current song, moved by the offset in seconds.
    std::function<std::shared_ptr<IAVSyncTimer>(float offset)> m_MakeMusicClock;
    // The core's load information is complete and its content is wide.
    std::function<bool()> m_WideContent;
};

// The process-wide services; change them only while no widget works.
SWidgetMediaServices& WidgetMediaServices();

// Service answers with their defaults.
bool WidgetMusicAvailable();
bool WidgetAudioDisabled();
bool WidgetWideContent();
std::vector<SSoundObjectState> WidgetSoundObjects(ISoundInstance& sound);
// The same into a vector the caller keeps (cleared first), for every frame.
void WidgetSoundObjects(ISoundInstance& sound, std::vector<SSoundObjectState>& out);
} // namespace ox
