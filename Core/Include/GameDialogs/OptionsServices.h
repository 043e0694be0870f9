#pragma once

// What the options dialog reads and sets outside the project: the music and
// sound managers' volumes, the cursor's custom-cursor switch, the renderer's
// gamma and render scale, the reporting service, the game's voice-over
// switch and player, the current device preset and the HD state the running
// game uses. The engine core fills it at start-up and clears it at shut-down;
// tests fill it themselves. An empty getter is a manager that does not exist:
// its steps are skipped.

#include <functional>
#include <string>

namespace ox
{
struct SDevicePreset;

struct SOptionsServices
{
    std::function<float()> m_GetMusicVolume;
    std::function<void(float)> m_SetMusicVolume;
    std::function<float()> m_GetSoundVolume;
    std::function<void(float)> m_SetSoundVolume;
    std::function<float()> m_GetVoiceoverVolume;
    std::function<void(float)> m_SetVoiceoverVolume;
    std::function<bool()> m_GetCustomCursor;
    std::function<void(bool)> m_SetCustomCursor;
    std::function<float()> m_GetGamma;
    std::function<void(float)> m_SetGamma;
    std::function<float()> m_GetRenderScale;
    std::function<void(float)> m_SetRenderScale;
    // The feature pack's reporting service: the options were shown.
    std::function<void()> m_ReportOptionsShown;
    std::function<void(bool)> m_SetVoiceoversEnabled;
    std::function<void(const std::string& name, float volume)> m_PlayVoiceover;
    // The running build's resource set supports a device preset whose "HD"
    // reads true; empty: no build, no HD.
    std::function<bool()> m_BuildOffersHD;
    // The current device's preset; null when unknown.
    std::function<const SDevicePreset*()> m_CurrentDevicePreset;
    // Whether the running game uses its HD resources.
    std::function<bool()> m_CurrentHDState;
};

SOptionsServices& OptionsServices();

// The game's voice-over switch and the voice comment player.
void SetVoiceoversEnabled(bool enabled);
void PlayVoiceover(const std::string& name, float volume);

// The running build lists a device preset whose "HD" reads true.
bool IsHDOptionAvailable();
// That, and the current device preset's "HD" reads true as well.
bool IsHDSupported();
} // namespace ox
