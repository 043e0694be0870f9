#pragma once
// An ordered list of songs with the fade times and delay of its songs and the
// rule that picks the next one (in order, looped or not, or weighted random).
// The list is built from the "Songs" links when the playlist is loaded.
#include "HierarchyAndObjects/HierarchyObject.h"
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CProject_Song;

class CProject_MusicPlaylist : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_MusicPlaylist, CHierarchyObject)
public:
    struct SongEntry
    {
        std::weak_ptr<CProject_Song> m_Song;
        float m_Weight = 1.0f;
    };

    void OnLoad() override;
    // Empty past the end or when the entry's song is gone.
    std::shared_ptr<CProject_Song> GetCurrentSong() const;
    // Moves the index on (in order or by weight) and answers its song.
    std::shared_ptr<CProject_Song> PickNextSong();
    // -1 when the song is not on the list.
    virtual int IndexOfSong(const std::shared_ptr<CProject_Song>& song) const;
    // Appends the platform file names of the live songs.
    void GatherSongFiles(std::vector<std::string>& files) const;

    int GetCurrentIndex() const { return m_CurrentIndex; }
    void SetCurrentIndex(int index) { m_CurrentIndex = index; }
    const std::vector<SongEntry>& GetSongs() const { return m_Songs; }

    float GetFadeInTime() const { return m_FadeInTime; }
    float GetFadeOutTime() const { return m_FadeOutTime; }
    float GetFirstFadeInTime() const { return m_FirstFadeInTime; }
    float GetLastFadeOutTime() const { return m_LastFadeOutTime; }
    float GetDelayTime() const { return m_DelayTime; }
    bool IsRandom() const { return m_Random; }
    bool IsLooped() const { return m_Looped; }
    bool IsSyncWithCutscene() const { return m_SyncWithCutscene; }

private:
    float m_FadeInTime = 4.0f;
    float m_FadeOutTime = 4.0f;
    float m_FirstFadeInTime = -1.0f;
    float m_LastFadeOutTime = -1.0f;
    float m_DelayTime = 4.0f;
    std::string m_PlaylistName;
    std::vector<SongEntry> m_Songs;
    int m_CurrentIndex = 0;
    bool m_Looped = true;
    bool m_Random = false;
    bool m_SyncWithCutscene = false;
};
} // namespace ox
