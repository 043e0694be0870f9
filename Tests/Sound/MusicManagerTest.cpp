// The music manager driven by frames over scripted music objects with a
// seeded generator: first start, cross-fades, playlist switches and forced
// playlists, pauses, cut-scene sync, data release, volumes and the console
// words; and the movie sync timer over it.
#include "Audio/Music/AVSyncTimer.h"
#include "LogCapture.h"
#include "MusicTestSupport.h"
#include "ProjectObjects/Project.h"

namespace ox::test
{
namespace
{
class MusicManagerTest : public MusicFixture
{
protected:
    void TearDown() override
    {
        CProject::SetCurrent(nullptr);
        MusicFixture::TearDown();
    }

    // Quick playlists: no delay, no fade-in, a fade-out of one second.
    static SPlaylistSettings Quick(bool looped = true)
    {
        SPlaylistSettings settings;
        settings.fadeIn = 0.0f;
        settings.fadeOut = 1.0f;
        settings.looped = looped;
        return settings;
    }

    void Start(const std::shared_ptr<CProject_MusicPlaylist>& list)
    {
        Music().SetPlaylist(list, false, false);
        Music().Play();
        ASSERT_TRUE(Music().IsPlaying());
    }
};

TEST_F(MusicManagerTest, FirstSongWaitsTheDelayAndFadesInLooped)
{
    auto a = MakeSong("a", 60.0f);
    SPlaylistSettings settings; // "First Fade In Time" -1, "Fade In Time" 4
    settings.delay = 4.0f;
    Start(MakePlaylist("list", {{a, 1.0f}}, settings));
    Frame(0.1f, 39);
    EXPECT_FALSE(Sounding(a));
    EXPECT_TRUE(a->IsPlayingOrWaiting());
    Frame(0.1f, 2);
    ASSERT_TRUE(Sounding(a));
    EXPECT_TRUE(a->GetSound()->IsLooped());
    EXPECT_NEAR(a->GetFadeLevel(), 0.1f / 4.0f, 1e-3f);
    Frame(0.5f, 8);
    EXPECT_FLOAT_EQ(a->GetFadeLevel(), 1.0f);
}

TEST_F(MusicManagerTest, OnPlatformTwoANewSongWaitsForTheOldOneToFadeOut)
{
    SoundServices().m_IsPlatform = [](int code) { return code == 2; };
    struct SCase
    {
        float remaining;
        float delay;
        float position;
    };
    for (const SCase& c : {SCase{1.5f, 4.0f, 0.0f}, SCase{6.0f, 6.0f, 2.0f}})
    {
        CMusicManager::DestroyInstance();
        CMusicManager::CreateInstance();
        auto a = MakeSong("a", 60.0f);
        m_Device->m_Files["a.caf"] = 60.0f; // what "a.ogg" opens as here
        SPlaylistSettings settings;
        settings.delay = 4.0f;
        Music().SetPlaylist(MakePlaylist("list", {{a, 1.0f}}, settings), false, false);
        Music().ExtendFadeOutRemaining(c.remaining);
        EXPECT_FLOAT_EQ(Music().ComputeStartDelay(), c.delay);
        EXPECT_FLOAT_EQ(Music().ComputeStartPosition(), c.position);
        Music().Play();
        EXPECT_NEAR(a->GetTimeLeft(), 60.0f + c.delay - c.position, 1e-4f);
        Frame(c.delay - 0.1f);
        EXPECT_FALSE(Sounding(a)) << c.remaining;
        Frame(0.2f);
        EXPECT_TRUE(Sounding(a)) << c.remaining;
        EXPECT_NEAR(Position(a), c.position, 1e-4f);
        a->Stop(0.0f);
    }
}

TEST_F(MusicManagerTest, SongIsReplacedWhenItsTimeLeftFitsTheFadeOut)
{
    auto a = MakeSong("a", 60.0f), b = MakeSong("b", 30.0f);
    SPlaylistSettings settings; // fades of 4 s
    Start(MakePlaylist("list", {{a, 1.0f}, {b, 1.0f}}, settings));
    Frame(0.5f, 111);
    EXPECT_EQ(Music().GetCurrentSong(), a);
    Frame(0.5f);
    EXPECT_EQ(Music().GetCurrentSong(), b);
    EXPECT_TRUE(a->IsFadingOut());
    EXPECT_TRUE(Sounding(a));
    EXPECT_TRUE(Sounding(b));
    EXPECT_FALSE(b->GetSound()->IsLooped()) << "songs after the first are replaced, not looped";
    Frame(0.5f, 8);
    EXPECT_FALSE(Sounding(a));
    EXPECT_FLOAT_EQ(b->GetFadeLevel(), 1.0f);
}

TEST_F(MusicManagerTest, SwitchingToTheCurrentPlaylistKeepsTheSongUnlessForced)
{
    auto a = MakeSong("a", 60.0f), b = MakeSong("b", 60.0f);
    auto list = MakePlaylist("list", {{a, 1.0f}, {b, 1.0f}}, Quick());
    Start(list);
    Music().SetPlaylist(list, true, false);
    EXPECT_EQ(Music().GetCurrentSong(), a);
    EXPECT_FALSE(a->IsFadingOut());
    Music().SetPlaylist(list, false, true);
    EXPECT_TRUE(a->IsFadingOut());
    EXPECT_EQ(Music().GetCurrentSong(), b) << "the playlist's current song";
    EXPECT_TRUE(Sounding(b));
}

TEST_F(MusicManagerTest, ASongOnTheNewPlaylistPlaysOn)
{
    auto a = MakeSong("a", 60.0f), c = MakeSong("c", 60.0f);
    Start(MakePlaylist("one", {{a, 1.0f}}, Quick()));
    ScopedLogCapture log;
    auto two = MakePlaylist("two", {{c, 1.0f}, {a, 1.0f}}, Quick());
    Music().SetPlaylist(two, true, false);
    EXPECT_EQ(log.Count("Song is on new playlist"), 1u);
    EXPECT_EQ(Music().GetCurrentSong(), a);
    EXPECT_EQ(Music().GetNextSong(), c);
    EXPECT_FALSE(a->IsFadingOut());
}

TEST_F(MusicManagerTest, ForcedPlaylistsReturnToTheFirstStoredOneAtTheirEnd)
{
    auto a = MakeSong("a", 60.0f), b = MakeSong("b", 10.0f), c = MakeSong("c", 10.0f),
         d = MakeSong("d", 60.0f);
    auto list = MakePlaylist("list", {{a, 1.0f}}, Quick());
    Start(list);
    Music().ForcePlaylist(MakePlaylist("first", {{b, 1.0f}}, Quick(false)), false);
    Music().ForcePlaylist(MakePlaylist("second", {{c, 1.0f}}, Quick(false)), false);
    EXPECT_EQ(Music().GetStoredPlaylist(), list);
    EXPECT_EQ(Music().GetCurrentSong(), c);

    // A switch during the override only replaces the stored playlist.
    ScopedLogCapture log;
    auto later = MakePlaylist("later", {{d, 1.0f}}, Quick());
    Music().SetPlaylist(later, true, true);
    EXPECT_EQ(log.Count("Override in progress ... skipping switch"), 1u);
    EXPECT_EQ(Music().GetCurrentSong(), c);
    EXPECT_EQ(Music().GetStoredPlaylist(), later);

    Frame(0.5f, 20);
    EXPECT_EQ(log.Count("Playlist 'second' end"), 1u);
    EXPECT_FALSE(Music().IsOverride());
    EXPECT_EQ(Music().GetPlaylist(), later);
    EXPECT_EQ(Music().GetCurrentSong(), d);
    EXPECT_TRUE(Sounding(d));
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(MusicManagerTest, LeavingTheLocationEndsAPlaylistForcedForIt)
{
    auto a = MakeSong("a", 60.0f), b = MakeSong("b", 60.0f);
    auto forced = MakePlaylist("forced", {{b, 1.0f}}, Quick());
    // Without a stored playlist the music fades out and stops.
    Music().ForcePlaylist(forced, true);
    EXPECT_TRUE(Music().IsPlaying()) << "a forced playlist always tries to play";
    Music().OnLocationLeave();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(b->IsFadingOut());
    Frame(0.5f, 4);

    auto list = MakePlaylist("list", {{a, 1.0f}}, Quick());
    Music().SetPlaylist(list, false, false); // only stores: the override is on
    Music().ForcePlaylist(list, false);      // leaves the override; back to "list"
    Music().ForcePlaylist(forced, true);
    EXPECT_EQ(Music().GetCurrentSong(), b);
    Music().OnLocationLeave();
    EXPECT_FALSE(Music().IsOverride());
    EXPECT_EQ(Music().GetPlaylist(), list);
    EXPECT_EQ(Music().GetCurrentSong(), a);
    EXPECT_TRUE(b->IsFadingOut());
}

TEST_F(MusicManagerTest, FadeOutAndStopDuringAnOverrideKeepsTheForcedPlaylist)
{
    auto a = MakeSong("a", 60.0f), b = MakeSong("b", 60.0f);
    Start(MakePlaylist("list", {{a, 1.0f}}, Quick()));
    auto forced = MakePlaylist("forced", {{b, 1.0f}}, Quick());
    Music().ForcePlaylist(forced, false);
    Music().FadeOutAndStop();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(Music().IsOverride());
    EXPECT_EQ(Music().GetPlaylist(), forced);
    EXPECT_EQ(Music().GetStoredPlaylist(), nullptr);
    EXPECT_TRUE(b->IsFadingOut());
}

TEST_F(MusicManagerTest, APlaylistThatIsNotLoopedPlaysEachSongOnceAndStops)
{
    auto a = MakeSong("a", 5.0f), b = MakeSong("b", 5.0f);
    ScopedLogCapture log;
    Start(MakePlaylist("once", {{a, 1.0f}, {b, 1.0f}}, Quick(false)));
    Frame(0.5f, 30);
    EXPECT_EQ(log.Count("Playlist 'once' end"), 1u);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FALSE(Sounding(a));
    EXPECT_FALSE(Sounding(b));
    EXPECT_EQ(log.Count("Next Song b"), 1u);
}

TEST_F(MusicManagerTest, PauseThenPlayStartsTheSongAgainWithoutFadeOrLoop)
{
    auto a = MakeSong("a", 60.0f);
    SPlaylistSettings settings; // a fade-in of 4 s
    Start(MakePlaylist("list", {{a, 1.0f}}, settings));
    Frame(0.5f, 20);
    Music().Pause();
    EXPECT_TRUE(Music().IsPaused());
    EXPECT_TRUE(a->GetSound()->IsPaused());
    EXPECT_EQ(Music().GetSongPosition(), 0.0f);
    Music().Play();
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Sounding(a));
    EXPECT_FLOAT_EQ(Position(a), 0.0f);
    EXPECT_FALSE(a->GetSound()->IsLooped());
    EXPECT_FLOAT_EQ(a->GetFadeLevel(), 1.0f);
}

TEST_F(MusicManagerTest, PauseForSilencesTheSongForTheGivenTime)
{
    auto a = MakeSong("a", 60.0f);
    SPlaylistSettings settings;
    settings.fadeIn = 2.0f;
    settings.fadeOut = 0.0f;
    settings.firstFadeIn = 0.0f;
    Start(MakePlaylist("list", {{a, 1.0f}}, settings));
    Frame(0.5f, 20);
    Music().PauseFor(3.0f);
    EXPECT_FALSE(Sounding(a));
    EXPECT_TRUE(Music().IsPlaying());
    Frame(0.1f, 29);
    EXPECT_FALSE(Sounding(a));
    Frame(0.1f, 2);
    EXPECT_TRUE(Sounding(a));
    // From the beginning, fading in over 2 s.
    EXPECT_NEAR(Position(a), 0.05f, 0.051f);
    EXPECT_NEAR(a->GetFadeLevel(), 0.025f, 0.026f);
}

TEST_F(MusicManagerTest, CutsceneMusicPausesOnceWhileTheMenuHoldsTheGame)
{
    auto project = std::static_pointer_cast<CProject>(m_Tree->CreateObject("project", "CProject", nullptr));
    ASSERT_TRUE(project);
    CProject::SetCurrent(project);
    auto a = MakeSong("a", 60.0f);
    SPlaylistSettings settings = Quick();
    settings.sync = true;
    Start(MakePlaylist("cutscene", {{a, 1.0f}}, settings));
    Frame(0.5f, 4);
    CAVSyncTimer timer(0.25f);
    EXPECT_NEAR(timer.GetTime(), 2.25f, 1e-3f);

    ScopedLogCapture log;
    project->SetStateFlag(true);
    Frame(0.5f, 3);
    EXPECT_EQ(log.Count("SyncWithCutscene: pause music"), 1u);
    EXPECT_FALSE(Sounding(a));
    EXPECT_FLOAT_EQ(timer.GetTime(), 0.25f) << "paused music gives the offset";
    project->SetStateFlag(false);
    Frame(0.5f, 3);
    EXPECT_EQ(log.Count("SyncWithCutscene: resume music"), 1u);
    EXPECT_TRUE(Sounding(a));
    // 2.5 s when the pause took hold, then two frames after the resume.
    EXPECT_NEAR(Position(a), 3.5f, 1e-3f);
}

TEST_F(MusicManagerTest, OnMobileAForcedCutscenePlaylistSilencesEverySongAtOnce)
{
    SoundServices().m_IsMobilePlatform = [] { return true; };
    auto a = MakeSong("a", 60.0f), b = MakeSong("b", 60.0f), c = MakeSong("c", 60.0f);
    Start(MakePlaylist("list", {{a, 1.0f}}, Quick()));
    b->Play(false, 0.0f, 0.0f, 0.0f); // some other song that still sounds
    SPlaylistSettings settings = Quick();
    settings.sync = true;
    ScopedLogCapture log;
    Music().ForcePlaylist(MakePlaylist("cutscene", {{c, 1.0f}}, settings), false);
    EXPECT_EQ(log.Count("Forced STOPPING: a"), 1u);
    EXPECT_EQ(log.Count("Forced STOPPING: b"), 1u);
    EXPECT_FALSE(Sounding(a));
    EXPECT_FALSE(a->IsFadingOut()) << "cut, not faded";
    EXPECT_FALSE(Sounding(b));
    EXPECT_TRUE(Sounding(c));
    EXPECT_FLOAT_EQ(Music().GetFadeOutRemaining(), 0.0f);
}

TEST_F(MusicManagerTest, DebugLinesDescribeTheMusicForDevelopers)
{
    std::vector<std::string> lines;
    SoundServices().m_AddDebugText = [&](const std::string& text, const float(&colour)[4], float scale)
    {
        EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3] + scale, 4.0f);
        lines.push_back(text);
    };
    auto a = MakeSong("a", 60.0f), b = MakeSong("b", 30.0f);
    Start(MakePlaylist("list", {{a, 1.0f}, {b, 1.0f}}, Quick()));
    Frame(0.5f);
    EXPECT_TRUE(lines.empty()) << "only with the developer flags 1 and 4";
    SoundServices().m_HasDebugFlags = [](uint32_t flags) { return flags == 5; };
    Frame(0.5f);
    EXPECT_EQ(lines, (std::vector<std::string>{"MUSIC:", " is playing", " current playlist: list ",
                                               " current song: a playing 1.0/60.0",
                                               " next song: b paused 0.0/0.0"}));
}

TEST_F(MusicManagerTest, ConsoleUnloadAndLoadRestartTheSong)
{
    auto a = MakeSong("a", 120.0f);
    Start(MakePlaylist("list", {{a, 1.0f}}, Quick()));
    Frame(0.5f, 60);
    ScopedLogCapture log;
    Music().ExecuteCommand("unloaddata");
    EXPECT_FALSE(a->GetSound());
    EXPECT_TRUE(Music().IsPaused());
    Music().ExecuteCommand("loaddata");
    EXPECT_EQ(log.Count("Music Manager - Unload Samples"), 1u);
    EXPECT_EQ(log.Count("Music Manager - Load Samples"), 1u);
    // Reloading resumes at 30 s; the manager's play then starts it over.
    EXPECT_EQ(
        log.Count("Play on song a.ogg with fade 0.000000 delay 0.000000 loop 0 start position 0.000000"), 1u);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Sounding(a));
    EXPECT_FLOAT_EQ(Position(a), 0.0f);
}

TEST_F(MusicManagerTest, VolumesAreClampedAndMultiplied)
{
    auto a = MakeSong("a", 60.0f);
    a->SetPropertyText("", "Volume", "0.8");
    Start(MakePlaylist("list", {{a, 1.0f}}, Quick()));
    Music().SetMusicVolume(1.4f);
    EXPECT_FLOAT_EQ(Music().GetMusicVolume(), 1.0f);
    Music().SetVolumeMultiplier(0.5f);
    EXPECT_NEAR(a->GetSound()->GetVolume(), 0.4f, 1e-5f);
    Music().SetVolumeMultiplier(-2.0f);
    EXPECT_FLOAT_EQ(Music().GetVolumeMultiplier(), 0.0f);
}

TEST_F(MusicManagerTest, DisableKeepsTheSongAndRefusesTheNextPlay)
{
    auto a = MakeSong("a", 60.0f);
    Start(MakePlaylist("list", {{a, 1.0f}}, Quick()));
    ScopedLogCapture log;
    Music().ExecuteCommand("disable now");
    EXPECT_TRUE(Music().IsMusicDisabled());
    EXPECT_TRUE(Sounding(a));
    Music().StopImmediately();
    Music().Play();
    EXPECT_FALSE(Music().IsPlaying());
    Music().ExecuteCommand("  !! ");
    Music().ExecuteCommand("enable");
    EXPECT_EQ(log.Count("Unknown music command 'enable'"), 1u);
    EXPECT_EQ(log.Count("Music disabled"), 1u);
    Music().EnableMusic();
    Music().Play();
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(MusicManagerTest, SyncTimerFollowsTheSongFromItsStart)
{
    auto a = MakeSong("a", 60.0f);
    SPlaylistSettings settings = Quick();
    settings.delay = 2.0f;
    Start(MakePlaylist("list", {{a, 1.0f}}, settings));
    CAVSyncTimer late(-1.0f), early(0.5f);
    EXPECT_TRUE(late.IsValid());
    Frame(0.5f, 2);
    EXPECT_FLOAT_EQ(late.GetTime(), 0.0f) << "waiting for the delay";
    EXPECT_FLOAT_EQ(early.GetTime(), 0.5f);
    Frame(0.5f, 5); // starts at 2 s, then plays 1.5 s
    EXPECT_NEAR(late.GetTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(early.GetTime(), 2.0f, 1e-3f);
    CMusicManager::DestroyInstance();
    EXPECT_FLOAT_EQ(early.GetTime(), 0.0f);
}
} // namespace
} // namespace ox::test
