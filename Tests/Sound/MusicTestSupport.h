#pragma once
// A project tree of songs and playlists over the scripted device, with a
// music manager and a frame step that moves the sound clocks, the songs and
// the manager in the engine's order.
#include "Audio/Music/MusicManager.h"
#include "Audio/Music/MusicPlaylist.h"
#include "Audio/Music/Song.h"
#include "Audio/Music/SongLink.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "RttiTestSupport.h"
#include "SoundTestSupport.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>

namespace ox::test
{
class MusicFixture : public ::testing::Test, public SoundFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        m_Tree = CHierarchy::Create("music");
        CMusicManager::CreateInstance();
    }
    void TearDown() override { CMusicManager::DestroyInstance(); }

    CMusicManager& Music() { return *CMusicManager::GetInstance(); }

    // A loaded song over a file of the given length (no file when 0).
    std::shared_ptr<CProject_Song> MakeSong(const std::string& name, float seconds, float minDelay = 0.0f,
                                            float maxDelay = 0.0f)
    {
        auto song =
            std::static_pointer_cast<CProject_Song>(m_Tree->CreateObject(name, "CProject_Song", nullptr));
        const std::string file = seconds > 0.0f ? name + ".ogg" : std::string();
        if (seconds > 0.0f)
            m_Device->m_Files[file] = seconds;
        song->SetPropertyText("", "Filename", file);
        song->SetPropertyText("", "Min Delay", std::to_string(minDelay));
        song->SetPropertyText("", "Max Delay", std::to_string(maxDelay));
        song->OnLoad();
        m_Songs.push_back(song);
        return song;
    }

    struct SPlaylistSettings
    {
        float fadeIn = 4.0f;
        float fadeOut = 4.0f;
        float firstFadeIn = -1.0f;
        float lastFadeOut = -1.0f;
        float delay = 0.0f;
        bool random = false;
        bool looped = true;
        bool sync = false;
    };

    // A loaded playlist of links to the songs with their weights.
    std::shared_ptr<CProject_MusicPlaylist>
    MakePlaylist(const std::string& name,
                 std::initializer_list<std::pair<std::shared_ptr<CProject_Song>, float>> songs,
                 const SPlaylistSettings& settings, bool load = true)
    {
        auto list = std::static_pointer_cast<CProject_MusicPlaylist>(
            m_Tree->CreateObject(name, "CProject_MusicPlaylist", nullptr));
        auto set = [&](const char* key, const std::string& text)
        { EXPECT_TRUE(list->SetPropertyText("", key, text)); };
        set("Fade In Time", std::to_string(settings.fadeIn));
        set("Fade Out Time", std::to_string(settings.fadeOut));
        set("First Fade In Time", std::to_string(settings.firstFadeIn));
        set("Last Fade Out Time", std::to_string(settings.lastFadeOut));
        set("Delay Time", std::to_string(settings.delay));
        set("Random", settings.random ? "1" : "0");
        set("Looped", settings.looped ? "1" : "0");
        set("Sync with Cutscene", settings.sync ? "1" : "0");
        auto folder = m_Tree->CreateObject("Songs", "CHierarchyObject", list);
        int index = 0;
        for (const auto& [song, weight] : songs)
        {
            auto link = std::static_pointer_cast<CProject_SongLink>(
                m_Tree->CreateObject("link" + std::to_string(index++), "CProject_SongLink", folder));
            link->SetSong(song);
            link->SetWeight(weight);
        }
        if (load)
            list->OnLoad();
        return list;
    }

    // One frame of dt seconds: sound clocks, songs, then the manager.
    void Frame(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Device->Advance(dt);
            for (auto& song : m_Songs)
                song->Update(dt);
            if (auto music = CMusicManager::GetInstance())
                music->Update(dt);
        }
    }

    static bool Sounding(const std::shared_ptr<CProject_Song>& song)
    {
        return song->GetSound() && song->GetSound()->IsPlaying();
    }
    static float Position(const std::shared_ptr<CProject_Song>& song)
    {
        return song->GetSound() ? song->GetSound()->GetPosition() : -1.0f;
    }

    std::shared_ptr<CHierarchy> m_Tree;
    std::vector<std::shared_ptr<CProject_Song>> m_Songs;
};
} // namespace ox::test
