#include "Audio/SampleFile.h"
#include "AudioTestSupport.h"
#include "LogCapture.h"
#include "SoundTestSupport.h"
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
class SampleFileTest : public ::testing::Test, public SoundFixture
{
protected:
    // A sample file of the XML element, with its data loaded.
    std::shared_ptr<CSampleFile> Loaded(const std::string& element)
    {
        auto file = std::make_shared<CSampleFile>();
        EXPECT_TRUE(file->LoadFromXml(ParseXml(element).get()));
        file->LoadData();
        return file;
    }
    CScriptedSound& SoundOf(const CSampleFile& file)
    {
        return static_cast<CScriptedSound&>(*file.GetSoundObject());
    }
};

TEST(PanCombine, CombinesPans)
{
    struct
    {
        float pan, offset, expected;
    } cases[] = {{0.5f, 0.5f, 0.75f},  {1.0f, 0.5f, 1.0f},   {0.5f, -0.5f, 0.0f},
                 {-0.3f, 0.0f, -0.3f}, {0.0f, -1.0f, -1.0f}, {-1.0f, 1.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PanCombine(c.pan, c.offset), c.expected) << c.pan << " " << c.offset;
}

TEST_F(SampleFileTest, PrefersTheCafTwinWhenItExists)
{
    TempFolder folder;
    folder.Write("music/theme.caf", {1});
    folder.Write("music/door.wav", {1});
    auto files = MakeEngineFileSystem(folder.Path());
    SoundServices().m_FileSystem = files.get();
    CSampleFile file;
    // The file system finds files of its roots by their names.
    file.SetFileName("theme.wav");
    EXPECT_EQ(file.GetFileName(), "theme.caf");
    file.SetFileName("door.wav");
    EXPECT_EQ(file.GetFileName(), "door.wav");
    file.SetFileName("theme");
    EXPECT_EQ(file.GetFileName(), "theme");
}

TEST_F(SampleFileTest, PlayPauseAndResume)
{
    m_Device->m_Files["a.wav"] = 3.0f;
    auto file = Loaded(R"(<CSampleFile FileName="a.wav"/>)");
    file->Play();
    m_Device->Advance(1.0f);
    file->Play(); // already playing: does not restart
    EXPECT_FLOAT_EQ(SoundOf(*file).GetPosition(), 1.0f);
    file->SetPaused(true);
    EXPECT_TRUE(file->IsPlaying());
    file->Play(); // paused counts as playing
    EXPECT_TRUE(SoundOf(*file).IsPaused());
    file->SetPaused(false);
    EXPECT_TRUE(SoundOf(*file).IsPlaying());
    EXPECT_FLOAT_EQ(SoundOf(*file).GetPosition(), 1.0f);
}

TEST_F(SampleFileTest, FadesInFromSilence)
{
    m_Device->m_Files["a.wav"] = 10.0f;
    auto file = Loaded(R"(<CSampleFile FileName="a.wav" FadeInTime="2" Volume="0.8"/>)");
    file->SetVolumeFactor(0.5f);
    file->SetMasterVolume(0.7f);
    file->Play();
    EXPECT_FLOAT_EQ(SoundOf(*file).GetVolume(), 0.0f);
    file->Update(0.5f);
    EXPECT_FLOAT_EQ(SoundOf(*file).GetVolume(), 0.7f * 0.25f * 0.5f * 0.8f);
    file->Update(1.5f);
    EXPECT_FALSE(file->IsFading());
    EXPECT_FLOAT_EQ(SoundOf(*file).GetVolume(), 0.7f * 0.5f * 0.8f);
}

TEST_F(SampleFileTest, FadesOutBeforeTheEndAndStopsAtSilence)
{
    m_Device->m_Files["a.wav"] = 3.0f;
    auto file = Loaded(R"(<CSampleFile FileName="a.wav" FadeOutTime="1"/>)");
    file->Play();
    for (int i = 0; i < 4; ++i) // up to position 2: no fade yet
    {
        m_Device->Advance(0.5f);
        file->Update(0.5f);
    }
    EXPECT_FALSE(file->IsFading());
    m_Device->Advance(0.25f);
    file->Update(0.25f); // position 2.25: the fade starts
    EXPECT_TRUE(file->IsFading());
    EXPECT_TRUE(SoundOf(*file).IsPlaying());
    for (int i = 0; i < 4; ++i)
        file->Update(0.25f);
    EXPECT_FLOAT_EQ(SoundOf(*file).GetVolume(), 0.0f);
    EXPECT_FALSE(SoundOf(*file).IsPlaying());
}

TEST_F(SampleFileTest, ForceEndFadesALoopOnce)
{
    m_Device->m_Files["a.wav"] = 1.0f;
    auto file = Loaded(R"(<CSampleFile FileName="a.wav" Looped="true"/>)");
    file->Play();
    file->ForceEnd();
    EXPECT_FALSE(file->IsLooped());
    EXPECT_FALSE(SoundOf(*file).IsLooped());
    file->Update(1.0f);
    EXPECT_FLOAT_EQ(SoundOf(*file).GetVolume(), 0.5f);
    file->ForceEnd(); // a fade to silence already runs: not restarted
    file->Update(0.5f);
    EXPECT_FLOAT_EQ(SoundOf(*file).GetVolume(), 0.25f);
    file->Update(0.5f);
    EXPECT_FALSE(SoundOf(*file).IsPlaying());
    file->Update(0.1f);
    EXPECT_FALSE(file->IsPlaying());
}

TEST_F(SampleFileTest, ClampsFactorsAndValues)
{
    CSampleFile file;
    file.SetPitchFactor(3.0f);
    file.SetVolumeFactor(1.5f);
    file.SetVolume(1.2f);
    EXPECT_FLOAT_EQ(file.GetPitchFactor(), 2.0f);
    EXPECT_FLOAT_EQ(file.GetVolumeFactor(), 1.0f);
    EXPECT_FLOAT_EQ(file.GetVolume(), 1.0f);
}

TEST_F(SampleFileTest, AZeroFadeMetByAZeroStepTakesItsTarget)
{
    m_Device->m_Files["a.wav"] = 5.0f;
    auto file = Loaded(R"(<CSampleFile FileName="a.wav" ForcedEndTime="0"/>)");
    file->Play();
    file->ForceEnd();
    file->Update(0.0f);
    EXPECT_FLOAT_EQ(SoundOf(*file).GetVolume(), 0.0f);
    EXPECT_FALSE(SoundOf(*file).IsPlaying());
}

TEST_F(SampleFileTest, ReportsFilesThatDoNotLoadAndNamesWithoutExtension)
{
    ScopedLogCapture log;
    auto file = Loaded(R"(<CSampleFile FileName="missing.wav"/>)");
    EXPECT_EQ(log.Count("Can't load sample file 'missing.wav'"), 1u);
    CSampleFile bad;
    EXPECT_FALSE(bad.LoadFromXml(ParseXml(R"(<CSampleFile FileName="noext"/>)").get()));
    EXPECT_EQ(log.Count("CSampleFile: Attribute FileName value \"noext\" does not have extension."), 1u);
}

TEST_F(SampleFileTest, SavesNoFadeTimes)
{
    auto file = Loaded(R"(<CSampleFile FileName="a.wav" FadeInTime="1" Pan="0.5" Looped="1"/>)");
    auto node = CreateXMLNode();
    ASSERT_TRUE(file->SaveToXml(node.get()));
    EXPECT_STREQ(node->GetAttribute("FileName"), "a.wav");
    EXPECT_STREQ(node->GetAttribute("Pan"), "0.5");
    EXPECT_STREQ(node->GetAttribute("Looped"), "1");
    EXPECT_FALSE(node->HasAttribute("FadeInTime"));
}
} // namespace
