#pragma once
// One music file of the project tree with its volume and a random extra start
// delay, and its playback at run time: a delayed start, fades in and out, and
// a play request that arrives during a fade-out and runs once it has ended.
// The music manager decides when songs start and stop.
#include "HierarchyAndObjects/HierarchyObject.h"
#include <memory>
#include <string>

namespace ox
{
class IMusicLow;

class CProject_Song : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Song, CHierarchyObject)
public:
    // Starts the file after delay plus the song's random delay, from
    // startPosition, fading in over fadeIn seconds. During a fade-out the
    // request is kept and runs (not looped) when the fade-out ends.
    bool Play(bool loop, float fadeIn, float delay, float startPosition);
    // Fades out over fadeOut seconds from full level, or stops at once.
    bool Stop(float fadeOut);
    // Creates and loads the sound object; a song released while playing
    // continues where it was.
    void LoadAudioData();
    void UnloadAudioData();

    void Update(float deltaTime) override;
    virtual void UpdateFade(float deltaTime);

    // Seconds until the song ends, its start delay included.
    float GetTimeLeft() const;
    bool IsPlayingOrWaiting() const;
    bool IsFadingOut() const { return m_Fading && m_FadeSpeed < 0.0f; }
    // "Filename", with ".caf" in place of ".ogg" on the platform that plays
    // no Ogg files.
    std::string GetPlatformFileName() const;
    std::shared_ptr<IMusicLow> GetSound() const { return m_Sound; }

    // Music volume times volume multiplier, written by the music manager.
    void SetManagerVolume(float volume) { m_ManagerVolume = volume; }
    // Sets the sound object's volume: "Volume" x fade level x manager volume.
    void ApplyVolume();
    float GetFadeLevel() const { return m_FadeLevel; }

    void OnLoad() override;
    void Deinitialize(uint32_t reason) override;
    void OnPropertyChange(const CClassField& field) override;

private:
    float m_RemainingDelay = 0.0f;
    bool m_Waiting = false;
    bool m_Fading = false;
    float m_FadeSpeed = 0.25f;
    float m_FadeLevel = 1.0f;
    float m_ManagerVolume = 1.0f;
    float m_Volume = 1.0f;
    float m_MinDelay = 0.0f;
    float m_MaxDelay = 0.0f;
    float m_ResumeFraction = 0.0f;
    std::string m_FileName;
    std::shared_ptr<IMusicLow> m_Sound;
    bool m_PendingPlay = false;
    float m_PendingFade = 0.0f;
    float m_PendingDelay = 0.0f;
    float m_StartPosition = 0.0f;
};
} // namespace ox
