#pragma once

// One player profile as far as game saves use it: the slot its saves go to,
// the play time, started and completed marks it keeps per game content, and
// whether it may be written at all. Until the profiles subsystem is built it
// lives in memory only.

#include "Profile/DifficultySettingsRecord.h"
#include "Threading/Mutex.h"

#include <cstdint>
#include <map>
#include <string>

namespace ox
{
class CProfile
{
public:
    CProfile(std::string name, int32_t slot) : m_Name(std::move(name)), m_Slot(slot) {}

    const std::string& GetName() const { return m_Name; }
    int32_t GetSlot() const { return m_Slot; }

    // A profile whose file was found damaged; it is never made active.
    bool IsCorrupted() const { return m_Corrupted; }
    void SetCorrupted(bool corrupted) { m_Corrupted = corrupted; }
    // The "__default" profile the manager keeps outside its list: neither it
    // nor its game saves are ever written.
    bool IsTemporary() const { return m_Temporary; }
    void SetTemporary(bool temporary) { m_Temporary = temporary; }

    // "Save_" + the content name with every blank as "_" + the slot in two
    // digits; empty for a negative slot.
    std::string GetSaveName(const std::string& contentName) const;
    // The save name + "_bak"; empty for a negative slot.
    std::string GetBackupSaveName(const std::string& contentName) const;

    // Per content, by name; 0 and false for a content never stored.
    uint32_t GetPlayTime(const std::string& contentName) const;
    void SetPlayTime(const std::string& contentName, uint32_t milliseconds);
    bool IsContentStarted(const std::string& contentName) const;
    void SetContentStarted(const std::string& contentName, bool started);
    bool IsContentCompleted(const std::string& contentName) const;
    void SetContentCompleted(const std::string& contentName);

    // Whether the notices of the CE content and of the extras were shown.
    bool WasCEContentNotifyShown() const { return m_CEContentNotifyShown; }
    bool WasExtrasNotifyShown() const { return m_ExtrasNotifyShown; }
    void SetCEContentNotifyShown() { m_CEContentNotifyShown = true; }
    void SetExtrasNotifyShown() { m_ExtrasNotifyShown = true; }

    // The difficulty level ("Difficulty", 0..3) and the difficulty settings
    // record ("Difficulty_Settings") of the player.
    int32_t GetDifficultyLevel() const { return m_DifficultyLevel; }
    void SetDifficultyLevel(int32_t level) { m_DifficultyLevel = level; }
    const SDifficultySettings& GetDifficultySettings() const { return m_DifficultySettings; }
    void ApplySettings(const SDifficultySettings& settings) { m_DifficultySettings = settings; }

    // The options the player sets: volumes ("Music_volume", "Sound_volume",
    // "Voiceovers_volume"), "Gamma", "RenderScale", "Custom_cursor",
    // "Voiceovers_Enabled", the tutorial state, "Left_handed_mode" and
    // "Vibrations_Enabled".
    float GetMusicVolume() const { return m_MusicVolume; }
    void SetMusicVolume(float volume) { m_MusicVolume = volume; }
    float GetSoundVolume() const { return m_SoundVolume; }
    void SetSoundVolume(float volume) { m_SoundVolume = volume; }
    float GetVoiceoversVolume() const { return m_VoiceoversVolume; }
    void SetVoiceoversVolume(float volume) { m_VoiceoversVolume = volume; }
    float GetGamma() const { return m_Gamma; }
    void SetGamma(float gamma) { m_Gamma = gamma; }
    float GetRenderScale() const { return m_RenderScale; }
    void SetRenderScale(float scale) { m_RenderScale = scale; }
    bool IsCustomCursor() const { return m_CustomCursor; }
    void SetCustomCursor(bool enabled) { m_CustomCursor = enabled; }
    bool AreVoiceoversEnabled() const { return m_VoiceoversEnabled; }
    void SetVoiceoversEnabled(bool enabled) { m_VoiceoversEnabled = enabled; }
    bool AreTutorialsEnabled() const { return m_TutorialsEnabled; }
    void SetTutorialsEnabled(bool enabled) { m_TutorialsEnabled = enabled; }
    bool IsLeftHandedMode() const { return m_LeftHandedMode; }
    void SetLeftHandedMode(bool enabled) { m_LeftHandedMode = enabled; }
    bool AreVibrationsEnabled() const { return m_VibrationsEnabled; }
    void SetVibrationsEnabled(bool enabled) { m_VibrationsEnabled = enabled; }

private:
    struct SContentState
    {
        uint32_t m_PlayTime = 0;
        bool m_Started = false;
        bool m_Completed = false;
    };
    SContentState StateOf(const std::string& contentName) const;

    std::string m_Name;
    int32_t m_Slot = 0;
    bool m_Corrupted = false;
    bool m_Temporary = false;
    bool m_CEContentNotifyShown = false;
    bool m_ExtrasNotifyShown = false;
    int32_t m_DifficultyLevel = 0;
    SDifficultySettings m_DifficultySettings;
    float m_MusicVolume = 0.7f;
    float m_SoundVolume = 0.7f;
    float m_VoiceoversVolume = 0.7f;
    float m_Gamma = 1.0f;
    float m_RenderScale = 1.0f;
    bool m_CustomCursor = true;
    bool m_VoiceoversEnabled = true;
    bool m_TutorialsEnabled = true;
    bool m_LeftHandedMode = false;
    bool m_VibrationsEnabled = true;
    // Loads and saves run on worker threads while the main thread reads.
    mutable Mutex m_Lock;
    std::map<std::string, SContentState> m_Contents;
};
} // namespace ox
