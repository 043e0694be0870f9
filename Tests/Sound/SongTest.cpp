// Songs and playlists: delays, fades, the deferred play, file names, volume,
// releasing and reloading, and how playlists pick their songs.
#include "LogCapture.h"
#include "MusicTestSupport.h"
#include "RTTI/ClassField.h"
#include "SchemaAndProperty/DropDownList.h"
#include "SchemaAndProperty/Property.h"
#include <algorithm>

namespace ox::test
{
namespace
{
using SongTest = MusicFixture;

TEST_F(SongTest, ClassesDeclareTheirSavedKeysWithTheirDefaults)
{
    struct SCase
    {
        const char* className;
        const char* key;
        const char* text;
    };
    const SCase cases[] = {
        {"CProject_Song", "Filename", ""},
        {"CProject_Song", "Volume", "1"},
        {"CProject_Song", "Min Delay", "0"},
        {"CProject_Song", "Max Delay", "0"},
        {"CProject_MusicPlaylist", "Playlist Name", ""},
        {"CProject_MusicPlaylist", "Fade In Time", "4"},
        {"CProject_MusicPlaylist", "Fade Out Time", "4"},
        {"CProject_MusicPlaylist", "First Fade In Time", "-1"},
        {"CProject_MusicPlaylist", "Last Fade Out Time", "-1"},
        {"CProject_MusicPlaylist", "Delay Time", "4"},
        {"CProject_MusicPlaylist", "Random", "0"},
        {"CProject_MusicPlaylist", "Looped", "1"},
        {"CProject_MusicPlaylist", "Sync with Cutscene", "0"},
        {"CProject_SongLink", "Weight", "1"},
    };
    for (const SCase& c : cases)
    {
        auto object = m_Tree->CreateObject(std::string("o") + c.key, c.className, nullptr);
        ASSERT_TRUE(object) << c.className;
        std::string text = "?";
        EXPECT_TRUE(object->GetPropertyText("", c.key, text)) << c.className << " " << c.key;
        EXPECT_EQ(text, c.text) << c.className << " " << c.key;
    }
    auto song = m_Tree->CreateObject("s", "CProject_Song", nullptr);
    auto file = song->FindPropertyField("", "Filename");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetFlags() & 0x8000004u, 0x8000004u);
    auto playlist = m_Tree->CreateObject("p", "CProject_MusicPlaylist", nullptr);
    auto songs = playlist->FindPropertyField("", "Songs");
    ASSERT_TRUE(songs);
    EXPECT_TRUE(songs->GetFlags() & CFF_LIST);
    // The editor's class list for the collection offers song links.
    ASSERT_TRUE(songs->GetValueListFactory());
    auto classes = songs->GetValueListFactory()();
    ASSERT_TRUE(classes);
    std::vector<std::string> offered;
    for (size_t i = 0; i < classes->GetCount(); ++i)
        offered.push_back(classes->GetStringValue(i));
    EXPECT_NE(std::find(offered.begin(), offered.end(), "CProject_SongLink"), offered.end());
    auto link = m_Tree->CreateObject("l", "CProject_SongLink", nullptr);
    EXPECT_TRUE(link->FindPropertyField("", "Song"));
}

TEST_F(SongTest, RandomDelayLiesBetweenMinAndMaxPlusTheGivenDelay)
{
    auto song = MakeSong("a", 10.0f, 1.0f, 3.0f);
    struct SCase
    {
        int random;
        float delay;
        float expected;
    };
    for (const SCase& c : {SCase{0, 0.0f, 1.0f}, SCase{32767, 0.0f, 3.0f}, SCase{16384, 0.0f, 2.0f},
                           SCase{0, 4.0f, 5.0f}, SCase{32767, 4.0f, 7.0f}})
    {
        Util::SetRandomSource([&] { return c.random; });
        ASSERT_TRUE(song->Play(false, 0.0f, c.delay, 0.0f));
        // Waiting: the time left is the file plus the delay.
        EXPECT_NEAR(song->GetTimeLeft() - 10.0f, c.expected, 1e-3f) << c.random << " " << c.delay;
        EXPECT_TRUE(song->IsPlayingOrWaiting());
        Frame(c.expected - 0.05f);
        EXPECT_FALSE(Sounding(song));
        Frame(0.1f);
        EXPECT_TRUE(Sounding(song));
        song->Stop(0.0f);
    }
}

TEST_F(SongTest, EmptyFilenamePlaysOnlyWithADelayAndNeverSounds)
{
    auto song = MakeSong("silent", 0.0f);
    EXPECT_FALSE(song->Play(true, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(song->Play(true, 0.0f, 2.0f, 0.0f));
    EXPECT_TRUE(song->IsPlayingOrWaiting());
    EXPECT_FLOAT_EQ(song->GetTimeLeft(), 2.0f);
    Frame(1.0f, 3);
    EXPECT_FALSE(song->IsPlayingOrWaiting());
    EXPECT_FALSE(song->GetSound());
    EXPECT_FALSE(song->Stop(1.0f));
}

TEST_F(SongTest, StopDuringFadeInStartsTheFadeOutFromFullLevel)
{
    auto song = MakeSong("a", 30.0f);
    ASSERT_TRUE(song->Play(true, 1.0f, 0.0f, 0.0f));
    Frame(0.3f);
    EXPECT_NEAR(song->GetFadeLevel(), 0.3f, 1e-4f);
    EXPECT_NEAR(song->GetSound()->GetVolume(), 0.3f, 1e-4f);
    ASSERT_TRUE(song->Stop(2.0f));
    EXPECT_FLOAT_EQ(song->GetFadeLevel(), 1.0f);
    EXPECT_TRUE(song->IsFadingOut());
    Frame(1.0f);
    EXPECT_NEAR(song->GetSound()->GetVolume(), 0.5f, 1e-4f);
    EXPECT_TRUE(Sounding(song));
    Frame(1.0f);
    EXPECT_FALSE(Sounding(song));
    EXPECT_FLOAT_EQ(song->GetFadeLevel(), 0.0f);
}

TEST_F(SongTest, PlayDuringFadeOutRunsUnloopedAfterItAndASecondReplacesTheFirst)
{
    auto song = MakeSong("a", 30.0f);
    ASSERT_TRUE(song->Play(true, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(song->GetSound()->IsLooped());
    song->Stop(1.0f);
    EXPECT_TRUE(song->Play(true, 0.0f, 5.0f, 0.0f));
    EXPECT_TRUE(song->Play(true, 2.0f, 0.0f, 0.0f)); // replaces the first request
    EXPECT_TRUE(Sounding(song)) << "a deferred play does not interrupt the fade-out";
    Frame(0.5f, 2);
    // The fade-out ended and the second request started at once, fading in.
    EXPECT_TRUE(Sounding(song));
    EXPECT_FALSE(song->GetSound()->IsLooped());
    EXPECT_FLOAT_EQ(song->GetFadeLevel(), 0.0f);
    Frame(1.0f);
    EXPECT_NEAR(song->GetFadeLevel(), 0.5f, 1e-4f);
}

TEST_F(SongTest, OggNamesOpenAsCafOnPlatformTwo)
{
    auto song = MakeSong("a", 1.0f);
    struct SCase
    {
        const char* file;
        bool platform2;
        const char* expected;
    };
    for (const SCase& c : {SCase{"music\\theme.ogg", true, "music\\theme.caf"},
                           SCase{"music\\theme.ogg", false, "music\\theme.ogg"},
                           SCase{"a.ogg.wav", true, "a.ogg.caf"}, SCase{"theme.wav", true, "theme.wav"}})
    {
        SoundServices().m_IsPlatform = [&](int code) { return c.platform2 && code == 2; };
        song->SetPropertyText("", "Filename", c.file);
        EXPECT_EQ(song->GetPlatformFileName(), c.expected) << c.file;
    }
}

TEST_F(SongTest, VolumeSetThroughThePropertyInterfaceIsClamped)
{
    auto song = MakeSong("a", 1.0f);
    auto volume = song->GetProperty("", "Volume");
    ASSERT_TRUE(volume);
    for (auto [given, stored] : {std::pair{1.5, 1.0}, std::pair{-1.0, 0.0}, std::pair{0.25, 0.25}})
    {
        volume->SetValue(given);
        double value = -2.0;
        ASSERT_TRUE(song->GetDoubleProperty("", "Volume", value));
        EXPECT_DOUBLE_EQ(value, stored) << given;
    }
}

TEST_F(SongTest, ReleasedAndReloadedSongContinuesAtItsFraction)
{
    auto song = MakeSong("a", 120.0f);
    ASSERT_TRUE(song->Play(false, 0.0f, 0.0f, 0.0f));
    Frame(1.0f, 60);
    song->UnloadAudioData();
    EXPECT_FALSE(song->GetSound());
    m_Device->m_Files["a.ogg"] = 80.0f; // the file changed its length meanwhile
    song->LoadAudioData();
    ASSERT_TRUE(song->GetSound());
    EXPECT_TRUE(Sounding(song));
    EXPECT_NEAR(Position(song), 40.0f, 1e-3f);
    // A song that was not playing stays silent.
    song->Stop(0.0f);
    song->UnloadAudioData();
    song->LoadAudioData();
    EXPECT_FALSE(Sounding(song));
}

TEST_F(SongTest, FailuresAreLoggedAndLeaveNoSoundObject)
{
    ScopedLogCapture log;
    auto missing = MakeSong("missing", 1.0f);
    m_Device->m_Files.clear();
    EXPECT_FALSE(missing->Play(false, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.Count("Failed to load music: missing.ogg"), 1u);
    EXPECT_FALSE(missing->GetSound());

    m_Device->m_RefuseMusic = true;
    EXPECT_FALSE(missing->Play(false, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.Count("Failed to create music object: missing.ogg"), 1u);
    // Without a device nothing is tried and nothing is reported.
    SoundServices().m_AudioDevice = nullptr;
    EXPECT_FALSE(missing->Play(false, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.Count("Failed to create music object: missing.ogg"), 1u);
}

TEST_F(SongTest, SequentialPlaylistEndsPastTheLastOrLoops)
{
    auto a = MakeSong("a", 1.0f), b = MakeSong("b", 1.0f), c = MakeSong("c", 1.0f);
    for (bool looped : {false, true})
    {
        SPlaylistSettings settings;
        settings.looped = looped;
        auto list = MakePlaylist(looped ? "looped" : "once", {{a, 1.0f}, {b, 1.0f}, {c, 1.0f}}, settings);
        EXPECT_EQ(list->GetCurrentSong(), a);
        EXPECT_EQ(list->PickNextSong(), b);
        EXPECT_EQ(list->PickNextSong(), c);
        if (looped)
        {
            EXPECT_EQ(list->PickNextSong(), a);
            EXPECT_EQ(list->GetCurrentIndex(), 0);
        }
        else
        {
            EXPECT_EQ(list->PickNextSong(), nullptr);
            EXPECT_EQ(list->GetCurrentIndex(), 3);
        }
    }
}

TEST_F(SongTest, RandomPlaylistPicksByWeight)
{
    auto a = MakeSong("a", 1.0f), b = MakeSong("b", 1.0f);
    SPlaylistSettings settings;
    settings.random = true;
    auto list = MakePlaylist("weighted", {{a, 1.0f}, {b, 3.0f}}, settings);
    int counts[2] = {};
    for (int i = 0; i < 4000; ++i)
        ++counts[list->IndexOfSong(list->PickNextSong())];
    EXPECT_NEAR(double(counts[1]) / counts[0], 3.0, 0.35);

    // All weights 0: the first entry, even when its song is gone.
    auto gone = MakeSong("gone", 1.0f);
    auto zero = MakePlaylist("zero", {{gone, 0.0f}, {b, 0.0f}}, settings);
    m_Songs.pop_back();
    m_Tree->RemoveObject(gone);
    gone.reset();
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(zero->PickNextSong(), nullptr);
        EXPECT_EQ(zero->GetCurrentIndex(), 0);
    }
}

TEST_F(SongTest, PlaylistSkipsUnresolvedLinksAndOtherObjectsAndGathersFiles)
{
    auto a = MakeSong("a", 1.0f), b = MakeSong("b", 1.0f);
    auto list = MakePlaylist("list", {{a, 1.0f}, {nullptr, 1.0f}, {b, 2.0f}}, {}, false);
    m_Tree->CreateObject("stray", "CHierarchyObject", list->GetChild(0));
    list->OnLoad();
    ASSERT_EQ(list->GetSongs().size(), 2u);
    EXPECT_EQ(list->IndexOfSong(b), 1);
    EXPECT_EQ(list->IndexOfSong(MakeSong("c", 1.0f)), -1);
    std::vector<std::string> files{"x"};
    list->GatherSongFiles(files);
    EXPECT_EQ(files, (std::vector<std::string>{"x", "a.ogg", "b.ogg"}));
}
} // namespace
} // namespace ox::test
