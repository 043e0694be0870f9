#pragma once
// The game's background music: the current and stored playlists, the
// current and next songs, and when songs start, cross-fade and stop.
// Playlists and songs register themselves and are held weakly. Main thread.
#include "Audio/Music/IMusicManager.h"
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CProject_Song;

class CMusicManager : public IMusicManager
{
public:
    static void CreateInstance();
    static std::shared_ptr<CMusicManager> GetInstance();
    // Fades the music out and releases the manager.
    static void DestroyInstance();
    static void RegisterSong(const std::shared_ptr<CProject_Song>& song);
    // Erases dead entries up to the song's first entry, and that entry.
    static void UnregisterSong(const CProject_Song* song);

    void Play() override;
    void FadeOutAndStop() override;
    void StopImmediately() override;
    void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool replaceImmediately,
                     bool forceNewTrack) override;
    void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                       bool stopOnLocationLeave) override;
    void NextSong() override;
    void SetActive(bool active) override;
    bool IsMusicDisabled() override { return m_Disabled; }
    void ExtendFadeOutRemaining(float seconds) override;
    void UnloadData() override;
    void LoadData() override;

    // The current song stays set, so a later Play starts it again.
    virtual void Stop(bool restoreStored, float fadeOut);
    virtual void Pause();
    // Fades the song out and plays it again after the given seconds.
    virtual void PauseFor(float seconds);
    virtual void OnLocationLeave();
    virtual void Update(float deltaTime);
    virtual void RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist);
    virtual void DisableMusic();
    virtual void EnableMusic();
    virtual std::shared_ptr<CProject_MusicPlaylist> GetPlaylist() { return m_CurrentPlaylist.lock(); }
    virtual void SetMusicVolume(float volume);
    virtual void SetVolumeMultiplier(float multiplier);
    virtual float GetVolumeMultiplier() { return m_VolumeMultiplier; }
    virtual float GetMusicVolume() { return m_MusicVolume; }
    virtual float GetSongPosition();
    virtual void ExecuteCommand(const std::string& arguments);
    virtual void ResetPlaylists();

    void DrawDebugInfo();
    float ComputeStartDelay() const;
    float ComputeStartPosition() const;

    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool IsOverride() const { return m_Override; }
    std::shared_ptr<CProject_Song> GetCurrentSong() const { return m_CurrentSong.lock(); }
    std::shared_ptr<CProject_Song> GetNextSong() const { return m_NextSong.lock(); }
    std::shared_ptr<CProject_MusicPlaylist> GetStoredPlaylist() const { return m_StoredPlaylist.lock(); }
    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    float GetDelayTime() const { return m_DelayTime; }
    float GetFadeOutRemaining() const { return m_FadeOutRemaining; }

private:
    // The fade times and delay of a switch from old to new.
    void ApplySwitchFades(const std::shared_ptr<CProject_MusicPlaylist>& oldList,
                          const std::shared_ptr<CProject_MusicPlaylist>& newList);
    // On mobile platforms a switch to a cut-scene playlist silences every song.
    void CutForCutscene(const std::shared_ptr<CProject_MusicPlaylist>& newList, bool logEach);
    // Gives the current song music volume x multiplier and applies it.
    void ApplySongVolume();
    void TakeFadesOf(const CProject_MusicPlaylist& playlist);

    std::vector<std::weak_ptr<CProject_MusicPlaylist>> m_Playlists;
    std::weak_ptr<CProject_MusicPlaylist> m_CurrentPlaylist;
    std::weak_ptr<CProject_MusicPlaylist> m_StoredPlaylist;
    std::weak_ptr<CProject_Song> m_CurrentSong;
    std::weak_ptr<CProject_Song> m_NextSong;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_StopOnLocationLeave = false;
    bool m_Disabled = false;
    bool m_Override = false;
    float m_FadeInTime = 0.0f;
    float m_FadeOutTime = 0.0f;
    float m_DelayTime = 0.0f;
    float m_MusicVolume = 0.7f;
    float m_VolumeMultiplier = 1.0f;
    float m_FadeOutRemaining = 0.0f;
    std::vector<std::weak_ptr<CProject_Song>> m_Songs;
    bool m_Active = true;
};
} // namespace ox
