#include "Audio/SoundInstance.h"
#include "AudioTestSupport.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/SoundByName.h"
#include "LogCapture.h"
#include "SoundTestSupport.h"
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

const char* const kLong = R"(<R><CSample><CSampleFile FileName="long.wav"/></CSample></R>)";

class SoundManagerTest : public ::testing::Test, public SoundFixture
{
protected:
    SoundManagerTest()
    {
        m_Folder.Write("long.snd", Bytes(kLong));
        m_Folder.Write("short.snd",
                       Bytes(R"(<R><CSample><CSampleFile FileName="short.wav"/></CSample></R>)"));
        m_Folder.Write("ambience.snd", Bytes(R"(<R Ambient="1" Looped="1"><CSoundContainer Delay="1">
            <CSample><CSampleFile FileName="short.wav"/></CSample></CSoundContainer></R>)"));
        m_Folder.Write("broken.snd", Bytes("<R><CSample>"));
        m_Folder.Write("mixed.snd", Bytes(R"(<R><CSample><CSampleFile FileName="a.WAV"/>
            <CSampleFile FileName="b.ogg"/></CSample></R>)"));
        m_Files = MakeEngineFileSystem(m_Folder.Path());
        SoundServices().m_FileSystem = m_Files.get();
        m_Device->m_Files = {{"long.wav", 60.0f}, {"short.wav", 0.5f}};
    }
    std::shared_ptr<CSoundInstance> Playing(const std::weak_ptr<ISoundInstance>& weak)
    {
        return std::dynamic_pointer_cast<CSoundInstance>(weak.lock());
    }

    TempFolder m_Folder;
    std::shared_ptr<CFileSystem> m_Files;
};

TEST_F(SoundManagerTest, PlaysAtMostNineCopiesOfADefinition)
{
    ScopedLogCapture log;
    int played = 0;
    for (int i = 0; i < 11; ++i)
        played += !Manager().PlaySoundByName("long.snd", false).expired();
    EXPECT_EQ(played, 9);
    EXPECT_EQ(log.Count("More than 10 instances of sound 'long.snd' are playing already - skipping play!"),
              2u);
    Step(0.1f);
    EXPECT_EQ(m_Device->CountPlaying("long.wav"), 9);
    Manager().StopAllSounds();
    Step(0.1f); // stopped copies nobody holds are gone
    EXPECT_FALSE(Manager().PlaySoundByName("long.snd", false).expired());
}

TEST_F(SoundManagerTest, ReuseTakesBackASoundScheduledToEnd)
{
    auto first = Playing(Manager().PlaySoundByName("long.snd", false));
    Step(0.1f);
    Manager().ScheduleForceEnd(first);
    auto reused = Playing(Manager().PlaySoundByName("long.snd", true));
    EXPECT_EQ(reused, first);
    Step(0.1f);
    EXPECT_FALSE(first->IsForceEnded());
    EXPECT_EQ(m_Device->CountPlaying("long.wav"), 1);
    // Without reuse a new copy starts and the scheduled one is ended.
    Manager().ScheduleForceEnd(first);
    auto other = Playing(Manager().PlaySoundByName("long.snd", false));
    EXPECT_NE(other, first);
    Step(0.1f);
    EXPECT_TRUE(first->IsForceEnded());
}

TEST_F(SoundManagerTest, AmbientVolumeRamps)
{
    Manager().SetAmbientMasterVolume(0.2f, 1.0f);
    EXPECT_FLOAT_EQ(Manager().GetAmbientMasterVolume(), 0.2f);
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(Manager().GetAmbientMasterVolume(), 0.2f);
    Step(0.25f, 2);
    Step(0.01f);
    EXPECT_FLOAT_EQ(Manager().GetAmbientMasterVolume(), 0.2f);
    // Negative seconds would ramp away from the target: taken at once.
    Manager().SetAmbientMasterVolume(0.9f, -1.0f);
    EXPECT_FLOAT_EQ(Manager().GetAmbientMasterVolume(), 0.9f);
    Step(1.0f, 3);
    EXPECT_FLOAT_EQ(Manager().GetAmbientMasterVolume(), 0.9f);
}

TEST_F(SoundManagerTest, AmbientRampReachesPlayingAmbientSounds)
{
    auto sound = Playing(Manager().PlaySoundByName("ambience.snd", false));
    Manager().SetAmbientMasterVolume(0.2f, 1.0f);
    Step(0.5f);
    EXPECT_NEAR(sound->GetAmbientVolume(), 0.6f, 1e-5f);
    Step(0.5f, 2);
    EXPECT_FLOAT_EQ(sound->GetAmbientVolume(), 0.2f);
}

TEST_F(SoundManagerTest, SwitchesAndLoading)
{
    Manager().PlaySoundByName("long.snd", false);
    Step(0.1f);
    Manager().DisableSounds();
    EXPECT_EQ(m_Device->CountPlaying("long.wav"), 0);
    EXPECT_TRUE(Manager().PlaySoundByName("long.snd", false).expired());
    Manager().EnableSounds();
    Step(0.1f);
    EXPECT_EQ(m_Device->CountPlaying("long.wav"), 0);
    Manager().DisableSoundsLoad();
    EXPECT_FALSE(Manager().PlaySoundByName("long.snd", false).expired()); // loaded before
    EXPECT_TRUE(Manager().PlaySoundByName("short.snd", false).expired());
    Manager().EnableSoundsLoad();
    EXPECT_FALSE(Manager().PlaySoundByName("short.snd", false).expired());
}

TEST_F(SoundManagerTest, Commands)
{
    ScopedLogCapture log;
    Manager().ExecuteCommand("logwork 1");
    EXPECT_TRUE(Manager().IsLoggingSoundWork());
    EXPECT_EQ(log.Count("Sound Manager - Log Sound Work 1"), 1u);
    Manager().ExecuteCommand("frobnicate now");
    EXPECT_EQ(log.Count("Unknown sound command 'frobnicate'"), 1u);
    Manager().ExecuteCommand("logwork");
    EXPECT_EQ(log.Count("Unknown sound command 'logwork'"), 1u);
    Manager().ExecuteCommand("disableload");
    EXPECT_TRUE(Manager().IsSoundsLoadDisabled());
    Manager().ExecuteCommand("disable");
    EXPECT_TRUE(Manager().AreSoundsDisabled());
    Manager().ExecuteCommand("   ");
    // The game's own folder is its file system's root "./" (the folder of
    // the executable).
    auto gameFiles = MakeEngineFileSystem("./");
    SoundServices().m_FileSystem = gameFiles.get();
    size_t before = log.Entries().size();
    Manager().ExecuteCommand("teststream");
    SoundServices().m_FileSystem = m_Files.get();
    for (size_t i = before; i < log.Entries().size(); ++i)
        ADD_FAILURE() << log.Entries()[i].message;
    ASSERT_TRUE(Manager().GetDebugStream());
    Manager().EnableSounds();
    Manager().EnableSoundsLoad();
    EXPECT_FALSE(Manager().PlaySoundByName("short.snd", false).expired());
    Manager().SetDebugStream(nullptr); // closes the file
    const fs::path written = fs::read_symlink("/proc/self/exe").parent_path() / "SoundDebug.txt";
    std::string text;
    for (uint8_t byte : ReadBytes(written))
        text += char(byte);
    fs::remove(written);
    EXPECT_NE(text.find("CSoundInstance::Play() file = 'short.snd'\r\n"), std::string::npos) << text;
}

TEST_F(SoundManagerTest, AFilterThatMatchesNothingSilencesPlays)
{
    Manager().SetSoundFilter("^nothing$");
    EXPECT_TRUE(Manager().PlaySoundByName("long.snd", false).expired());
    Manager().SetSoundFilter("long");
    EXPECT_FALSE(Manager().PlaySoundByName("long.snd", false).expired());
    EXPECT_TRUE(Manager().PlaySoundByName("short.snd", false).expired());
}

TEST_F(SoundManagerTest, ForgetSoundReloadsFromTheFile)
{
    Manager().PlaySoundByName("short.snd", false);
    m_Folder.Write("short.snd", Bytes(R"(<R><CSample><CSampleFile FileName="other.wav"/></CSample></R>)"));
    EXPECT_TRUE(Manager().ForgetSound("short.snd"));
    EXPECT_FALSE(Manager().ForgetSound("never.snd"));
    auto sound = Playing(Manager().PlaySoundByName("short.snd", false));
    std::vector<std::string> names;
    sound->CollectFileNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"other.wav"});
}

TEST_F(SoundManagerTest, UnloadAndLoadData)
{
    ScopedLogCapture log;
    Manager().PlaySoundByName("ambience.snd", false);
    Step(1.1f);
    Step(0.1f);
    EXPECT_EQ(m_Device->CountPlaying("short.wav"), 1);
    Manager().ExecuteCommand("unloaddata");
    EXPECT_EQ(log.Count("Sound Manager - Unload Samples"), 1u);
    Step(0.5f, 6);
    EXPECT_EQ(m_Device->CountPlaying("short.wav"), 0);
    Manager().ExecuteCommand("loaddata");
    bool sounded = false;
    for (int i = 0; i < 10 && !sounded; ++i)
    {
        Step(0.5f);
        sounded = m_Device->CountPlaying("short.wav") == 1;
    }
    EXPECT_TRUE(sounded);
}

TEST_F(SoundManagerTest, BrokenDefinitionsAndText)
{
    ScopedLogCapture log;
    EXPECT_TRUE(Manager().PlaySoundByName("broken.snd", false).expired());
    EXPECT_EQ(log.Count("Failed to create xml for file broken.snd"), 1u);
    EXPECT_TRUE(Manager().PlaySoundByName("absent.snd", false).expired());
    EXPECT_EQ(log.Count("Failed to open file absent.snd"), 1u);
    EXPECT_FALSE(Manager().CanLoadSound("broken.snd"));
    auto sound = Playing(Manager().PlaySoundFromText(kLong));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetName(), "CustomGivenSound");
    Step(0.1f);
    EXPECT_EQ(m_Device->CountPlaying("long.wav"), 1);
}

TEST_F(SoundManagerTest, SampleDurationsGiveZeroForFilesThatFail)
{
    SoundServices().m_GatherSoundFiles = [](const std::string&, std::vector<std::string>& names, bool)
    {
        names = {"long.wav", "missing.wav", "short.wav"};
        return true;
    };
    EXPECT_EQ(Manager().GetSampleDurations("x.snd"), (std::vector<float>{60.0f, 0.0f, 0.5f}));
}

TEST_F(SoundManagerTest, GathersPlatformNames)
{
    std::vector<std::string> names{"kept.wav"};
    EXPECT_TRUE(Manager().GatherSoundFiles("mixed.snd", names, true));
    EXPECT_EQ(names, (std::vector<std::string>{"kept.wav", "a.WAV", "b.ogg"}));
    SoundServices().m_IsPlatform = [](int code) { return code == 2; };
    names.clear();
    Manager().GatherSoundFiles("mixed.snd", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"a.caf", "b.ogg"}));
}

TEST_F(SoundManagerTest, StatsAndDebugOverlay)
{
    ScopedLogCapture log;
    Manager().PlaySoundByName("long.snd", false);
    auto paused = Playing(Manager().PlaySoundByName("short.snd", false));
    paused->SetUserPaused(true);
    std::vector<std::string> lines;
    SoundServices().m_HasDebugFlags = [](uint32_t bits) { return bits == 5; };
    SoundServices().m_AddDebugText = [&](const std::string& text, const float(&)[4], float)
    { lines.push_back(text); };
    Step(0.1f);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"PLAYING SOUNDS:", "long.snd", "PAUSED SOUNDS:", "short.snd"}));
    Manager().StopSound("long.snd", false);
    Manager().DisplayStats();
    EXPECT_EQ(log.Count("Number of playing sounds: 1"), 1u);
    EXPECT_EQ(log.Count("Number of toped sounds: 1"), 1u);
}
} // namespace

namespace
{
TEST_F(SoundManagerTest, ObjectsPlayThroughTheManager)
{
    // What the engine core installs at start-up.
    HierarchyServices().m_PlaySoundByName = [](const std::string& name, bool reuse)
    { return CSoundManager::GetInstance()->PlaySoundByName(name, reuse); };
    auto sound = std::dynamic_pointer_cast<CSoundInstance>(PlaySoundByName("long.snd"));
    HierarchyServices().m_PlaySoundByName = nullptr;
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetName(), "long.snd");
    EXPECT_EQ(Manager().GetPlayingSounds().size(), 1u);
}
} // namespace

namespace
{
TEST_F(SoundManagerTest, StopSoundEndsByNameWithOrWithoutFade)
{
    auto faded = Playing(Manager().PlaySoundByName("long.snd", false));
    auto kept = Playing(Manager().PlaySoundByName("short.snd", false));
    Step(0.1f);
    Manager().StopSound("long.snd", true);
    EXPECT_TRUE(faded->IsForceEnded());
    EXPECT_EQ(Manager().GetPlayingSounds().size(), 2u); // fades out while listed
    Manager().StopSound("short.snd", false);
    EXPECT_EQ(Manager().GetPlayingSounds().size(), 1u);
    EXPECT_EQ(Manager().GetStoppedCount(), 1u);
    Step(1.0f, 3); // the forced end's fade of 2 s
    EXPECT_EQ(m_Device->CountPlaying("long.wav"), 0);
    EXPECT_TRUE(Manager().GetPlayingSounds().empty());
}

TEST_F(SoundManagerTest, VoiceoversFollowTheirOwnMasterVolume)
{
    auto voice = Playing(Manager().PlayVoiceover("long.snd", true));
    auto effect = Playing(Manager().PlaySoundByName("short.snd", false));
    Manager().SetVoiceoverMasterVolume(0.3f);
    Manager().SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(Manager().GetMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(voice->GetMasterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(effect->GetMasterVolume(), 1.0f);
}

TEST_F(SoundManagerTest, TheGlobalPauseFreezesUpdates)
{
    auto sound = Playing(Manager().PlaySoundByName("short.snd", false));
    Step(0.1f);
    Manager().SetActive(false);
    EXPECT_EQ(m_Device->CountPlaying("short.wav"), 0);
    Step(1.0f, 2);
    EXPECT_TRUE(sound->IsPlaying());
    Manager().SetActive(true);
    EXPECT_EQ(m_Device->CountPlaying("short.wav"), 1);
}
} // namespace
