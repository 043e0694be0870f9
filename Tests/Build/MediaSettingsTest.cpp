// Text, sound and video settings of a resources set: dictionaries, audio
// presets and the two video target formats.

#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/ResourcesSet.h"
#include "BuildTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
namespace
{
using Strings = std::vector<std::string>;

const SAudioFormat kDefaultAudio{AC_WAV, ACD_PCM, SR_44100, false, BR_IRRELEVANT};

class MediaSettingsTest : public test::BuildSettingsFixture
{
protected:
    void SetUp() override
    {
        BuildSettingsFixture::SetUp();
        m_Set = Create<CBuildSettings_ResourcesSet>("set");
    }
    std::shared_ptr<CBuildSettings_ResourcesSet> m_Set;
};

TEST_F(MediaSettingsTest, ChoosingAPresetSetsThatSoundTypeOnly)
{
    for (int32_t type = 0; type < SNDT_COUNT; ++type)
    {
        EXPECT_EQ(m_Set->GetPreset(type), 0);
        EXPECT_EQ(m_Set->GetAudioFormat(type), kDefaultAudio);
    }
    ASSERT_TRUE(m_Set->SetIntProperty("Music", "Preset", 8));
    EXPECT_EQ(m_Set->GetPreset(SNDT_MUSIC), 8);
    EXPECT_EQ(m_Set->GetAudioFormat(SNDT_MUSIC), (SAudioFormat{AC_OGG, ACD_VORBIS, SR_44100, true, BR_96K}));
    for (int32_t type : {SNDT_SOUND, SNDT_VOICE_OVER})
    {
        EXPECT_EQ(m_Set->GetPreset(type), 0);
        EXPECT_EQ(m_Set->GetAudioFormat(type), kDefaultAudio);
    }
}

TEST_F(MediaSettingsTest, AHandEditDetachesFromThePresetUntilOneIsChosenAgain)
{
    ASSERT_TRUE(m_Set->SetIntProperty("VoiceOver", "Codec", ACD_AAC));
    EXPECT_EQ(m_Set->GetPreset(SNDT_VOICE_OVER), CBuildSettings_Sounds::kNoPreset);
    EXPECT_EQ(m_Set->GetAudioFormat(SNDT_VOICE_OVER).m_Codec, ACD_AAC);
    EXPECT_EQ(m_Set->GetPreset(SNDT_SOUND), 0);
    ASSERT_TRUE(m_Set->SetBoolProperty("Sound", "Mono", true));
    EXPECT_EQ(m_Set->GetPreset(SNDT_SOUND), CBuildSettings_Sounds::kNoPreset);

    ASSERT_TRUE(m_Set->SetIntProperty("VoiceOver", "Preset", 2));
    EXPECT_EQ(m_Set->GetPreset(SNDT_VOICE_OVER), 2);
    EXPECT_EQ(m_Set->GetAudioFormat(SNDT_VOICE_OVER), CBuildSettings_Sounds::GetAudioPreset(2));
}

TEST_F(MediaSettingsTest, AnUnknownPresetNameStoresNoPresetAndTheDefaultValues)
{
    m_Set->ApplyAudioPresetByName(SNDT_MUSIC, "Android Music - Medium Quality");
    EXPECT_EQ(m_Set->GetPreset(SNDT_MUSIC), 8);
    m_Set->ApplyAudioPresetByName(SNDT_MUSIC, "Android Music - Medium");
    EXPECT_EQ(m_Set->GetPreset(SNDT_MUSIC), CBuildSettings_Sounds::kNoPreset);
    EXPECT_EQ(m_Set->GetAudioFormat(SNDT_MUSIC), kDefaultAudio);
    EXPECT_EQ(CBuildSettings_Sounds::GetAudioPreset(9), kDefaultAudio);
    EXPECT_EQ(CBuildSettings_Sounds::GetAudioPreset(-1), kDefaultAudio);
    // Sound types outside the table have no fields to set.
    m_Set->ApplyAudioPreset(SNDT_COUNT, 1);
    m_Set->ApplyAudioPreset(-1, 1);
}

TEST_F(MediaSettingsTest, ApplyingTheStoredPresetAgainRestoresItsValues)
{
    ASSERT_TRUE(m_Set->SetIntProperty("Music", "Preset", 1));
    // A value changed without an edit report (as a loaded file may hold).
    ASSERT_TRUE(m_Set->SetPropertyText("Music", "Codec", std::to_string(ACD_AAC)));
    m_Set->ApplyAudioPreset(SNDT_MUSIC, 1);
    EXPECT_EQ(m_Set->GetPreset(SNDT_MUSIC), 1);
    EXPECT_EQ(m_Set->GetAudioFormat(SNDT_MUSIC), CBuildSettings_Sounds::GetAudioPreset(1));
}

TEST_F(MediaSettingsTest, PlatformDefaultsChooseDictionariesPresetsAndVideoScale)
{
    struct SCase
    {
        int32_t m_Platform;
        int32_t m_SoundPreset;
        int32_t m_MusicPreset;
        Strings m_TextFiles;
        float m_Scale;
    };
    const SCase cases[] = {
        {BP_WINDOWS, 0, 1, {"text.xml"}, 0.67f},
        {BP_MACOSX, 0, 1, {"text.xml"}, 0.67f},
        {BP_IOS, 2, 3, {"text.xml", "text_ios.xml"}, 0.375f},
        {BP_APPLE_TV, 2, 3, {"text.xml"}, 0.5f},
        {BP_ANDROID, 7, 8, {"text.xml"}, 0.375f},
        {BP_ANDROID_TV, 7, 8, {"text.xml"}, 0.67f},
        {BP_METRO, 4, 6, {"text.xml"}, 0.375f},
        {BP_WINDOWS_PHONE_8, 0, 1, {"text.xml"}, 0.5f},
        {BP_UWP, 0, 1, {"text.xml"}, 0.5f},
    };
    for (const SCase& test : cases)
    {
        auto group = Create<CBuildSettings_ResSetGroup>("group");
        group->SetTargetPlatform(test.m_Platform);
        auto set = Create<CBuildSettings_ResourcesSet>("set", group);
        ASSERT_TRUE(set->SetPropertyText("", "Text Files", "old.xml"));
        ASSERT_TRUE(set->SetPropertyText("Target format", "Codec profile", "0"));
        set->ApplyPlatformDefaults();
        EXPECT_EQ(set->GetTextFileList(), test.m_TextFiles) << test.m_Platform;
        EXPECT_EQ(set->GetPreset(SNDT_SOUND), test.m_SoundPreset) << test.m_Platform;
        EXPECT_EQ(set->GetPreset(SNDT_VOICE_OVER), test.m_SoundPreset) << test.m_Platform;
        EXPECT_EQ(set->GetPreset(SNDT_MUSIC), test.m_MusicPreset) << test.m_Platform;
        EXPECT_EQ(set->GetAudioFormat(SNDT_MUSIC), CBuildSettings_Sounds::GetAudioPreset(test.m_MusicPreset));
        const SVideoFormat& target = set->GetTargetFormat();
        EXPECT_FLOAT_EQ(target.m_ScaleFromOriginal, test.m_Scale) << test.m_Platform;
        EXPECT_EQ(target.m_Container, VC_WEBM);
        EXPECT_EQ(target.m_Codec, VCD_VP8);
        EXPECT_EQ(target.m_CodecProfile, CP_BASELINE);
        EXPECT_EQ(set->GetFullscreenTargetFormat(), target);
        m_Hierarchy->RemoveObject(group);
    }
}

TEST_F(MediaSettingsTest, CopyButtonMakesTheFullscreenFormatTheTargetFormat)
{
    ASSERT_TRUE(m_Set->SetIntProperty("Music", "Preset", 8));
    ASSERT_TRUE(m_Set->SetPropertyText("", "Source fromat", "true"));
    ASSERT_TRUE(m_Set->SetPropertyText("Target format", "Container", "2"));
    ASSERT_TRUE(m_Set->SetPropertyText("Target format", "Max buffer size", "77"));
    ASSERT_TRUE(m_Set->SetPropertyText("Target format", "Scale from original", "0.25"));
    ASSERT_TRUE(m_Set->SetPropertyText("Target format", "Outside packages", "true"));
    ASSERT_NE(m_Set->GetFullscreenTargetFormat(), m_Set->GetTargetFormat());

    test::Press(*m_Set, "Fullscreen Video Target format", "Copy settings from Target format");
    EXPECT_EQ(m_Set->GetFullscreenTargetFormat(), m_Set->GetTargetFormat());
    EXPECT_TRUE(m_Set->GetFullscreenSourceFormat());
    std::string text;
    ASSERT_TRUE(m_Set->GetPropertyText("Fullscreen Video Target format", "Max buffer size", text));
    EXPECT_EQ(text, "77");
    // The refresh that follows is no edit: the sound types keep their presets.
    EXPECT_EQ(m_Set->GetPreset(SNDT_MUSIC), 8);
    EXPECT_EQ(m_Set->GetPreset(SNDT_SOUND), 0);
}

TEST_F(MediaSettingsTest, TextFilesEndWithTheCreditsDictionary)
{
    ASSERT_TRUE(m_Set->SetPropertyText("", "Text Files", "text.xml"));
    Strings files{"stale"};
    m_Set->GetTextFiles(files);
    EXPECT_EQ(files, (Strings{"text.xml", "text_CreditsMiddleware.xml"}));
    auto empty = Create<CBuildSettings_ResourcesSet>("empty");
    empty->GetTextFiles(files);
    EXPECT_EQ(files, Strings{"text_CreditsMiddleware.xml"});
}

TEST_F(MediaSettingsTest, PresetsAreFoundByTheirExactNames)
{
    ASSERT_EQ(CBuildSettings_Sounds::GetAudioPresetCount(), 9u);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(CBuildSettings_Sounds::FindAudioPreset(CBuildSettings_Sounds::GetAudioPresetName(i)), i);
    EXPECT_EQ(CBuildSettings_Sounds::FindAudioPreset("pc sound - high quality"),
              CBuildSettings_Sounds::kNoPreset);
    EXPECT_EQ(CBuildSettings_Sounds::FindAudioPreset(""), CBuildSettings_Sounds::kNoPreset);
}
} // namespace
} // namespace ox
