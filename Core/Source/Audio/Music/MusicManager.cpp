#include "Audio/Music/MusicManager.h"
#include "Audio/Music/MusicPlaylist.h"
#include "Audio/Music/Song.h"
#include "Audio/SoundServices.h"
#include "Audio2/SoundObjects.h"
#include "ProjectObjects/Project.h"
#include "Utilities/Log.h"
#include <algorithm>
#include <cstdio>
#include <regex>

namespace ox
{
namespace
{
std::shared_ptr<CMusicManager>& Instance()
{
    static std::shared_ptr<CMusicManager> instance;
    return instance;
}

bool IsPlatform(int code)
{
    const auto& test = SoundServices().m_IsPlatform;
    return test && test(code);
}

bool IsMobilePlatform()
{
    const auto& test = SoundServices().m_IsMobilePlatform;
    return test && test();
}

std::string AbsoluteNameOf(const std::shared_ptr<CHierarchyObject>& object)
{
    return object ? object->GetNameAbsolute() : std::string("<none>");
}

const char* StateText(bool playing)
{
    return playing ? "playing" : "stopped";
}
} // namespace

void CMusicManager::CreateInstance()
{
    if (!Instance())
        Instance() = std::make_shared<CMusicManager>();
}

std::shared_ptr<CMusicManager> CMusicManager::GetInstance()
{
    return Instance();
}

void CMusicManager::DestroyInstance()
{
    if (auto manager = Instance())
        manager->FadeOutAndStop();
    Instance().reset();
}

void CMusicManager::RegisterSong(const std::shared_ptr<CProject_Song>& song)
{
    if (auto manager = Instance(); manager && song)
        manager->m_Songs.push_back(song);
}

void CMusicManager::UnregisterSong(const CProject_Song* song)
{
    auto manager = Instance();
    if (!manager)
        return;
    auto& songs = manager->m_Songs;
    for (auto it = songs.begin(); it != songs.end();)
    {
        auto live = it->lock();
        if (!live)
        {
            it = songs.erase(it);
            continue;
        }
        if (live.get() == song)
        {
            songs.erase(it);
            return;
        }
        ++it;
    }
}

float CMusicManager::ComputeStartDelay() const
{
    // The platform that cannot mix two music files waits for the old one.
    if (IsPlatform(2))
        return std::max(m_DelayTime, m_FadeOutRemaining);
    return m_DelayTime;
}

float CMusicManager::ComputeStartPosition() const
{
    if (IsPlatform(2))
        return std::max(0.0f, m_FadeOutRemaining - m_DelayTime);
    return 0.0f;
}

void CMusicManager::ApplySongVolume()
{
    if (auto song = m_CurrentSong.lock())
    {
        song->SetManagerVolume(m_MusicVolume * m_VolumeMultiplier);
        song->ApplyVolume();
    }
}

void CMusicManager::TakeFadesOf(const CProject_MusicPlaylist& playlist)
{
    m_FadeInTime = playlist.GetFadeInTime();
    m_FadeOutTime = playlist.GetFadeOutTime();
}

void CMusicManager::ApplySwitchFades(const std::shared_ptr<CProject_MusicPlaylist>& oldList,
                                     const std::shared_ptr<CProject_MusicPlaylist>& newList)
{
    m_FadeInTime =
        newList->GetFirstFadeInTime() >= 0.0f ? newList->GetFirstFadeInTime() : newList->GetFadeInTime();
    if (oldList)
        m_FadeOutTime =
            oldList->GetLastFadeOutTime() >= 0.0f ? oldList->GetLastFadeOutTime() : oldList->GetFadeOutTime();
    else
        m_FadeOutTime = newList->GetFadeOutTime();
    m_DelayTime = newList->GetDelayTime();
}

void CMusicManager::CutForCutscene(const std::shared_ptr<CProject_MusicPlaylist>& newList, bool logEach)
{
    if (!newList->IsSyncWithCutscene() || !IsMobilePlatform())
        return;
    m_FadeOutTime = 0.0f;
    for (const auto& weak : m_Songs)
    {
        auto song = weak.lock();
        if (!song || !song->IsPlayingOrWaiting())
            continue;
        if (logEach)
            OX_LOG_INFO("ox::CMusicManager::ForcePlaylist", 1, "Forced STOPPING: %s",
                        song->GetName().c_str());
        song->Stop(0.0f);
    }
    m_CurrentSong.reset();
    m_FadeOutRemaining = 0.0f;
}

void CMusicManager::Play()
{
    if (m_Disabled || m_Playing)
        return;
    auto playlist = m_CurrentPlaylist.lock();
    if (!playlist)
        return;
    float fadeIn = m_FadeInTime;
    if (m_CurrentSong.expired())
    {
        OX_LOG_INFO("ox::CMusicManager::Play", 0, "Song isn't set yet ... setting from playlist %s",
                    playlist->GetNameAbsolute().c_str());
        m_CurrentSong = playlist->GetCurrentSong();
        m_NextSong = playlist->PickNextSong();
        fadeIn = playlist->GetFirstFadeInTime() >= 0.0f ? playlist->GetFirstFadeInTime()
                                                        : playlist->GetFadeInTime();
    }
    auto song = m_CurrentSong.lock();
    if (song)
    {
        if (m_Paused)
            m_Playing = song->Play(false, 0.0f, 0.0f, 0.0f);
        else
            m_Playing = song->Play(true, fadeIn, ComputeStartDelay(), ComputeStartPosition());
        ApplySongVolume();
    }
    m_Paused = false;
    OX_LOG_INFO("ox::CMusicManager::Play", 0, "Song Play ... %s vol : %f (%s)", m_Playing ? "OK" : "Fail",
                m_MusicVolume * m_VolumeMultiplier, song ? song->GetName().c_str() : "<no song>");
}

void CMusicManager::FadeOutAndStop()
{
    Stop(true, m_FadeOutTime);
}

void CMusicManager::StopImmediately()
{
    Stop(true, 0.0f);
}

void CMusicManager::Stop(bool restoreStored, float fadeOut)
{
    OX_LOG_INFO("ox::CMusicManager::Stop", 0, "Song Stop");
    if (!m_Playing)
        return;
    if (auto song = m_CurrentSong.lock())
    {
        song->Stop(fadeOut);
        m_FadeOutRemaining = std::max(m_FadeOutRemaining, fadeOut);
    }
    m_Playing = false;
    m_Paused = false;
    if (restoreStored)
    {
        if (auto stored = m_StoredPlaylist.lock())
            SetPlaylist(stored, false, false);
        m_StoredPlaylist.reset();
    }
}

void CMusicManager::Pause()
{
    OX_LOG_INFO("ox::CMusicManager::Pause", 0, "Pause Song");
    if (!m_Playing)
        return;
    if (auto song = m_CurrentSong.lock(); song && song->GetSound())
        song->GetSound()->Pause();
    m_Playing = false;
    m_Paused = true;
}

void CMusicManager::PauseFor(float seconds)
{
    OX_LOG_INFO("ox::CMusicManager::PauseFor", 0, "Song pause for %f sec", seconds);
    auto song = m_CurrentSong.lock();
    if (!m_Playing || !song)
        return;
    song->Stop(m_FadeOutTime);
    m_FadeOutRemaining = std::max(m_FadeOutRemaining, m_FadeOutTime);
    song->Play(false, m_FadeInTime, seconds, 0.0f);
}

void CMusicManager::SetPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                                bool replaceImmediately, bool forceNewTrack)
{
    if (!playlist)
        return;
    OX_LOG_INFO("ox::CMusicManager::SetPlaylist", 0, "SetPlaylist to ... %s (cur:%s)",
                playlist->GetName().c_str(), StateText(m_Playing));
    if (m_Override)
    {
        OX_LOG_INFO("ox::CMusicManager::SetPlaylist", 0, "Override in progress ... skipping switch");
        m_StoredPlaylist = playlist;
        return;
    }
    m_StoredPlaylist.reset();
    m_StopOnLocationLeave = false;
    auto oldList = m_CurrentPlaylist.lock();
    m_CurrentPlaylist = playlist;
    ApplySwitchFades(oldList, playlist);
    if (m_Playing)
    {
        CutForCutscene(playlist, false);
        // The same playlist without forceNewTrack leaves the songs alone.
        if (playlist == oldList && !forceNewTrack)
        {
            TakeFadesOf(*playlist);
            return;
        }
        if (!forceNewTrack && (!replaceImmediately || playlist->IndexOfSong(m_CurrentSong.lock()) != -1))
        {
            OX_LOG_INFO("ox::CMusicManager::SetPlaylist", 0, "Song is on new playlist");
            m_NextSong = playlist->GetCurrentSong();
        }
        else
        {
            OX_LOG_INFO("ox::CMusicManager::SetPlaylist", 0, "Switching song ...");
            Stop(false, m_FadeOutTime);
            m_CurrentSong = playlist->GetCurrentSong();
            m_NextSong = playlist->PickNextSong();
            OX_LOG_INFO("ox::CMusicManager::SetPlaylist", 0, "Cur song set to %s",
                        AbsoluteNameOf(m_CurrentSong.lock()).c_str());
            Play();
        }
    }
    else
    {
        m_CurrentSong = playlist->GetCurrentSong();
        m_NextSong = playlist->PickNextSong();
    }
    TakeFadesOf(*playlist);
}

void CMusicManager::ForcePlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist,
                                  bool stopOnLocationLeave)
{
    if (!playlist)
        return;
    OX_LOG_INFO("ox::CMusicManager::ForcePlaylist", 0, "ForcePlaylist to ... %s (cur:%s)",
                playlist->GetName().c_str(), StateText(m_Playing));
    auto oldList = m_CurrentPlaylist.lock();
    // A second forced playlist keeps the first stored one.
    if (oldList && !m_Override)
        m_StoredPlaylist = oldList;
    m_StopOnLocationLeave = stopOnLocationLeave;
    m_Override = true;
    m_CurrentPlaylist = playlist;
    playlist->SetCurrentIndex(0);
    ApplySwitchFades(oldList, playlist);
    if (m_Playing)
    {
        CutForCutscene(playlist, true);
        OX_LOG_INFO("ox::CMusicManager::ForcePlaylist", 0, "Switching song ...");
        Stop(false, m_FadeOutTime);
        m_CurrentSong = playlist->GetCurrentSong();
        m_NextSong = playlist->PickNextSong();
        OX_LOG_INFO("ox::CMusicManager::ForcePlaylist", 0, "Cur song set to %s",
                    AbsoluteNameOf(m_CurrentSong.lock()).c_str());
        Play();
        if (!m_Playing && m_Override)
        {
            if (auto stored = m_StoredPlaylist.lock())
            {
                m_Override = false;
                SetPlaylist(stored, false, true);
            }
        }
    }
    else
    {
        m_CurrentSong = playlist->GetCurrentSong();
        OX_LOG_INFO("ox::CMusicManager::ForcePlaylist", 0, "Cur song set to %s",
                    AbsoluteNameOf(m_CurrentSong.lock()).c_str());
        m_NextSong = playlist->PickNextSong();
    }
    TakeFadesOf(*playlist);
    if (!m_Playing)
    {
        OX_LOG_INFO("ox::CMusicManager::ForcePlaylist", 0, "Calling Play");
        Play();
    }
}

void CMusicManager::OnLocationLeave()
{
    if (!m_Playing || !m_StopOnLocationLeave || !m_Override)
        return;
    if (auto stored = m_StoredPlaylist.lock())
    {
        m_Override = false;
        SetPlaylist(stored, true, false);
    }
    else
        FadeOutAndStop();
}

void CMusicManager::NextSong()
{
    OX_LOG_INFO("ox::CMusicManager::NextSong", 0, "Next Song ...");
    if (!m_Playing)
        return;
    if (auto song = m_CurrentSong.lock())
    {
        song->Stop(m_FadeOutTime);
        m_FadeOutRemaining = std::max(m_FadeOutRemaining, m_FadeOutTime);
    }
    m_CurrentSong = m_NextSong;
    auto playlist = m_CurrentPlaylist.lock();
    m_NextSong = playlist ? playlist->PickNextSong() : nullptr;
    if (auto song = m_CurrentSong.lock())
    {
        ApplySongVolume();
        song->Play(false, m_FadeInTime, ComputeStartDelay(), ComputeStartPosition());
        OX_LOG_INFO("ox::CMusicManager::NextSong", 0, "Next Song %s", song->GetName().c_str());
        return;
    }
    if (!m_NextSong.expired())
    {
        // The pick skipped past a gap in the list.
        NextSong();
        return;
    }
    m_Override = false;
    if (playlist)
        OX_LOG_INFO("ox::CMusicManager::NextSong", 0, "Playlist '%s' end", playlist->GetName().c_str());
    if (auto stored = m_StoredPlaylist.lock())
        SetPlaylist(stored, false, false);
    else
        m_Playing = false;
}

void CMusicManager::Update(float deltaTime)
{
    DrawDebugInfo();
    if (m_FadeOutRemaining >= 0.0f)
        m_FadeOutRemaining -= deltaTime;
    if (!m_Playing)
        return;
    auto playlist = m_CurrentPlaylist.lock();
    auto song = m_CurrentSong.lock();
    if (playlist && playlist->IsSyncWithCutscene() && song && m_Active)
    {
        auto project = CProject::GetCurrent();
        const bool menuShown = project && project->GetStateFlag();
        if (menuShown && song->IsPlayingOrWaiting())
        {
            OX_LOG_INFO("ox::CMusicManager::Update", 4, "SyncWithCutscene: pause music");
            if (song->GetSound())
                song->GetSound()->Pause();
        }
        else if (!menuShown && !song->IsPlayingOrWaiting())
        {
            if (song->GetSound())
                song->GetSound()->Resume();
            OX_LOG_INFO("ox::CMusicManager::Update", 4, "SyncWithCutscene: resume music");
        }
    }
    if (!song)
    {
        NextSong();
        return;
    }
    if (m_FadeOutTime >= song->GetTimeLeft() && !song->IsFadingOut())
        NextSong();
}

void CMusicManager::SetActive(bool active)
{
    auto song = m_CurrentSong.lock();
    if (!m_Playing || !song || !song->GetSound())
        return;
    if (active)
        song->GetSound()->Resume();
    else
        song->GetSound()->Pause();
    m_Active = active;
}

void CMusicManager::ExtendFadeOutRemaining(float seconds)
{
    m_FadeOutRemaining = std::max(m_FadeOutRemaining, seconds);
}

void CMusicManager::UnloadData()
{
    for (const auto& weak : m_Songs)
        if (auto song = weak.lock())
            song->UnloadAudioData();
    if (m_Playing)
        Pause();
}

void CMusicManager::LoadData()
{
    for (const auto& weak : m_Songs)
        if (auto song = weak.lock())
            song->LoadAudioData();
    if (m_Paused)
        Play();
}

void CMusicManager::RegisterPlaylist(const std::shared_ptr<CProject_MusicPlaylist>& playlist)
{
    if (playlist)
        m_Playlists.push_back(playlist);
}

void CMusicManager::DisableMusic()
{
    if (m_Disabled)
        return;
    m_Disabled = true;
    OX_LOG_INFO("ox::CMusicManager::DisableMusic", 0, "Music disabled");
}

void CMusicManager::EnableMusic()
{
    if (!m_Disabled)
        return;
    m_Disabled = false;
    OX_LOG_INFO("ox::CMusicManager::EnableMusic", 0, "Music enabled");
}

void CMusicManager::SetMusicVolume(float volume)
{
    m_MusicVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplySongVolume();
}

void CMusicManager::SetVolumeMultiplier(float multiplier)
{
    m_VolumeMultiplier = std::clamp(multiplier, 0.0f, 1.0f);
    ApplySongVolume();
}

float CMusicManager::GetSongPosition()
{
    auto song = m_CurrentSong.lock();
    if (song && song->GetSound() && song->GetSound()->IsPlaying())
        return song->GetSound()->GetPosition();
    return 0.0f;
}

void CMusicManager::ExecuteCommand(const std::string& arguments)
{
    static const std::regex kWord("[.A-Za-z0-9_-]+\\b");
    std::smatch match;
    if (!std::regex_search(arguments, match, kWord))
        return;
    const std::string word = match.str();
    if (word == "unloaddata")
    {
        OX_LOG_WARNING("ox::CMusicManager::ExecuteCommand", 0, "Music Manager - Unload Samples");
        UnloadData();
    }
    else if (word == "loaddata")
    {
        OX_LOG_WARNING("ox::CMusicManager::ExecuteCommand", 0, "Music Manager - Load Samples");
        LoadData();
    }
    else if (word == "next")
        NextSong();
    else if (word == "disable")
        DisableMusic();
    else
        OX_LOG_WARNING("ox::CMusicManager::ExecuteCommand", 0, "Unknown music command '%s'", word.c_str());
}

void CMusicManager::ResetPlaylists()
{
    for (const auto& weak : m_Playlists)
        if (auto playlist = weak.lock())
            playlist->SetCurrentIndex(0);
}

void CMusicManager::DrawDebugInfo()
{
    const auto& services = SoundServices();
    if (!services.m_HasDebugFlags || !services.m_HasDebugFlags(5) || !services.m_AddDebugText)
        return;
    static const float kColour[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    auto line = [&](const std::string& text) { services.m_AddDebugText(text, kColour, 1.0f); };
    char text[512];
    line("MUSIC:");
    if (m_Playing)
        line(" is playing");
    if (m_Paused)
        line(" is paused");
    auto playlistLine = [&](const char* format, const std::shared_ptr<CProject_MusicPlaylist>& playlist)
    {
        if (!playlist)
            return;
        std::snprintf(text, sizeof text, format, playlist->GetName().c_str(),
                      playlist->IsSyncWithCutscene() ? "!sync!" : "");
        line(text);
    };
    playlistLine(" current playlist: %s %s", m_CurrentPlaylist.lock());
    playlistLine(" stored playlist:  %s %s", m_StoredPlaylist.lock());
    auto songLine = [&](const char* format, const std::shared_ptr<CProject_Song>& song)
    {
        if (!song)
            return;
        auto sound = song->GetSound();
        const bool sounding = sound && sound->IsPlaying();
        std::snprintf(text, sizeof text, format, song->GetName().c_str(),
                      song->IsPlayingOrWaiting() ? "playing" : "paused",
                      sounding ? sound->GetPosition() : 0.0f, sound ? sound->GetDuration() : 0.0f);
        line(text);
    };
    songLine(" current song: %s %s %3.1f/%3.1f", m_CurrentSong.lock());
    songLine(" next song: %s %s %3.1f/%3.1f", m_NextSong.lock());
}
} // namespace ox
