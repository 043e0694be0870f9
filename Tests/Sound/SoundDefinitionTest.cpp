#include "Audio/Sample.h"
#include "Audio/SampleFile.h"
#include "Audio/SoundInstance.h"
#include "LogCapture.h"
#include "SoundTestSupport.h"
#include <gtest/gtest.h>

using namespace ox;
using namespace ox::test;

namespace
{
const char* const kAmbience = R"(<Ambience Ambient="true" Volume="0.8">
    <CRandomContainer DelayMin="5" DelayMax="12" Looped="true">
        <CSample Weight="3"><CSampleFile FileName="birds.wav"/></CSample>
        <CSample Weight="1"><CSampleFile FileName="wind.wav"/></CSample>
    </CRandomContainer>
</Ambience>)";

class SoundDefinitionTest : public ::testing::Test, public SoundFixture
{
protected:
    std::shared_ptr<CSoundInstance> Load(const std::string& text)
    {
        auto sound = std::make_shared<CSoundInstance>();
        EXPECT_TRUE(sound->LoadFromXml(ParseXml(text).get())) << text;
        return sound;
    }
    template <class T> static std::shared_ptr<T> Child(const ISoundComponent& node, uint32_t index)
    {
        return std::dynamic_pointer_cast<T>(node.GetChild(index));
    }
};

TEST_F(SoundDefinitionTest, ReadsDelayAndWaitRanges)
{
    struct
    {
        const char* attributes;
        float delayMin, delayMax, waitMin, waitMax;
    } cases[] = {
        {R"(Delay="3")", 3, 3, 0, 0},
        {R"(DelayMin="4" DelayMax="2")", 4, 4, 0, 0},
        {R"(WaitAfter="1" WaitAfterMax="5")", 0, 0, 1, 5},
        {R"(Delay="2" DelayMax="6" WaitAfterMin="3")", 2, 6, 3, 3},
    };
    for (const auto& c : cases)
    {
        auto sound = Load(std::string("<R><CSoundContainer ") + c.attributes + "/></R>");
        auto container = Child<CSoundContainer>(*sound, 0);
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetDelayMin(), c.delayMin) << c.attributes;
        EXPECT_EQ(container->GetDelayMax(), c.delayMax) << c.attributes;
        EXPECT_EQ(container->GetWaitAfterMin(), c.waitMin) << c.attributes;
        EXPECT_EQ(container->GetWaitAfterMax(), c.waitMax) << c.attributes;
    }
}

TEST_F(SoundDefinitionTest, FadeTimesFlowDownUnlessGiven)
{
    auto sound = Load(R"(<R><CSoundContainer FadeOutTime="2">
        <CSample><CSampleFile FileName="a.wav"/><CSampleFile FileName="b.wav" FadeOutTime="5"/></CSample>
        <CSample FadeOutTime="0"><CSampleFile FileName="c.wav"/></CSample>
        <CSoundContainer><CSample><CSampleFile FileName="d.wav"/></CSample></CSoundContainer>
    </CSoundContainer></R>)");
    auto outer = Child<CSoundContainer>(*sound, 0);
    auto inherits = Child<CSample>(*outer, 0);
    EXPECT_EQ(inherits->GetFadeOutTime(), 2.0f);
    ASSERT_EQ(inherits->GetFiles().size(), 2u);
    EXPECT_EQ(inherits->GetFiles()[0]->GetFadeOutTime(), 2.0f);
    EXPECT_EQ(inherits->GetFiles()[1]->GetFadeOutTime(), 5.0f);
    auto own = Child<CSample>(*outer, 1);
    EXPECT_EQ(own->GetFadeOutTime(), 0.0f);
    EXPECT_EQ(own->GetFiles()[0]->GetFadeOutTime(), 0.0f);
    auto nested = Child<CSample>(*Child<CSoundContainer>(*outer, 2), 0);
    EXPECT_EQ(nested->GetFiles()[0]->GetFadeOutTime(), 2.0f);
}

TEST_F(SoundDefinitionTest, RootFactorsFlowToTheFiles)
{
    auto sound = Load(R"(<R Volume="0.5" Pan="-0.5" Pitch="1.5">
        <CSoundContainer Volume="4"><CSample Volume="0.5"><CSampleFile FileName="a.wav"/></CSample></CSoundContainer>
        <CSample Pan="0.5"><CSampleFile FileName="b.wav"/></CSample>
    </R>)");
    EXPECT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_EQ(sound->GetVolumeFactor(), 0.5f);
    auto deep = Child<CSample>(*Child<CSoundContainer>(*sound, 0), 0);
    EXPECT_FLOAT_EQ(deep->GetFiles()[0]->GetVolumeFactor(), 1.0f);
    EXPECT_FLOAT_EQ(deep->GetFiles()[0]->GetPitchFactor(), 1.5f);
    auto panned = Child<CSample>(*sound, 1);
    EXPECT_FLOAT_EQ(panned->GetFiles()[0]->GetPanOffset(), 0.0f);
}

TEST_F(SoundDefinitionTest, CopiesShareOneLiveCount)
{
    auto definition = Load(kAmbience);
    EXPECT_EQ(definition->GetLiveCount(), 1);
    auto first = definition->Clone(false);
    auto second = definition->Clone(false);
    EXPECT_EQ(definition->GetLiveCount(), 3);
    first.reset();
    EXPECT_EQ(definition->GetLiveCount(), 2);
    auto copy = std::static_pointer_cast<CSoundInstance>(second);
    EXPECT_EQ(copy->GetIndex(), -1);
    EXPECT_TRUE(copy->IsAmbient());
    EXPECT_STREQ(copy->GetChild(0)->GetTypeName(), "CRandomContainer");
}

TEST_F(SoundDefinitionTest, SavesRangesButNoSingleValuesOrFadeTimes)
{
    auto sound = Load(R"(<R Looped="1" FadeInTime="3"><CSoundContainer Delay="2" WaitAfter="1">
        <CSample Weight="7"><CSampleFile FileName="a.wav" FadeOutTime="1"/></CSample></CSoundContainer></R>)");
    auto root = CreateXMLNode();
    root->SetName("CSoundInstance");
    ASSERT_TRUE(sound->SaveToXml(root.get()));
    auto container = root->FindChild("CSoundContainer");
    ASSERT_TRUE(container);
    EXPECT_STREQ(container->GetAttribute("DelayMin"), "2");
    EXPECT_STREQ(container->GetAttribute("DelayMax"), "2");
    EXPECT_STREQ(container->GetAttribute("WaitAfterMax"), "1");
    EXPECT_FALSE(container->HasAttribute("Delay"));
    EXPECT_FALSE(container->HasAttribute("WaitAfter"));
    EXPECT_FALSE(root->HasAttribute("FadeInTime"));
    EXPECT_STREQ(root->GetAttribute("Looped"), "1");
    EXPECT_STREQ(root->GetAttribute("Ambient"), "0");
    auto sample = container->FindChild("CSample");
    EXPECT_STREQ(sample->GetAttribute("Weight"), "7");
    EXPECT_FALSE(sample->FindChild("CSampleFile")->HasAttribute("FadeOutTime"));
}

TEST_F(SoundDefinitionTest, SkipsUnknownElementsAndFailsOnBadFiles)
{
    ScopedLogCapture log;
    auto sound = Load(R"(<R><CThing/><CSample><CSampleFile FileName="a.wav"/></CSample></R>)");
    EXPECT_EQ(sound->GetChildCount(), 1u);
    EXPECT_EQ(log.Count("Unknown container type 'CThing' found during load of sound script"), 1u);
    CSoundInstance bad;
    EXPECT_FALSE(bad.LoadFromXml(
        ParseXml(
            R"(<R><CSoundContainer><CSample><CSampleFile FileName="x"/></CSample></CSoundContainer></R>)")
            .get()));
}

TEST_F(SoundDefinitionTest, TheAmbienceExampleSurvivesSaveAndLoad)
{
    auto first = Load(kAmbience);
    auto saved = CreateXMLNode();
    saved->SetName("CSoundInstance");
    ASSERT_TRUE(first->SaveToXml(saved.get()));
    auto second = std::make_shared<CSoundInstance>();
    ASSERT_TRUE(second->LoadFromXml(saved.get()));
    auto again = CreateXMLNode();
    again->SetName("CSoundInstance");
    ASSERT_TRUE(second->SaveToXml(again.get()));
    auto text = [](const IXMLNode& node)
    {
        auto stream = Util::CreateMemoryStream("saved");
        node.SaveToStream(Util::CreateStreamWriter(stream, false));
        return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    };
    EXPECT_EQ(text(*saved), text(*again));
    EXPECT_TRUE(second->IsAmbient());
    auto random = Child<CRandomContainer>(*second, 0);
    ASSERT_TRUE(random);
    EXPECT_EQ(random->GetDelayMin(), 5.0f);
    EXPECT_EQ(random->GetDelayMax(), 12.0f);
    EXPECT_EQ(Child<CSample>(*random, 0)->GetWeight(), 3);
}

TEST_F(SoundDefinitionTest, ADefinitionFromABareFile)
{
    auto sound = std::make_shared<CSoundInstance>();
    EXPECT_TRUE(sound->CreateFromFile("door.wav"));
    std::vector<std::string> names;
    sound->CollectFileNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"door.wav"});
    CSample sample;
    EXPECT_FALSE(sample.SetFile(""));
}
} // namespace
