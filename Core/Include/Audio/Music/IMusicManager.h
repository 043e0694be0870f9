#pragma once
// What the engine core hands out of the music manager.
#include <memory>

namespace ox
{
class CProject_MusicPlaylist;

class IMusicManager
{
public:
    virtual ~IMusicManager() = default;
    virtual void Play() = 0;
    virtual void FadeOutAndStop() = 0;
    virtual void StopImmediately() = 0;
    virtual void SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist, bool replaceImmediately,
                             bool forceNewTrack) = 0;
    virtual void ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                               bool stopOnLocationLeave) = 0;
    virtual void NextSong() = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsMusicDisabled() = 0;
    virtual void ExtendFadeOutRemaining(float seconds) = 0;
    virtual void UnloadData() = 0;
    virtual void LoadData() = 0;
};
} // namespace ox
