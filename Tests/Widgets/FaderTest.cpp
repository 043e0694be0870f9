// The faders on the engine fixture, with the random generator pinned: the
// flicker's waves, damping and time limit, and the thunder fader's states.

#include "HierarchyAndObjects/Hierarchy.h"
#include "PropertyEdit.h"
#include "Utilities/Random.h"
#include "WidgetFixture.h"
#include "Widgets/Faders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ox::test
{
namespace
{
class FaderTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        SetRandom(0);
    }
    void TearDown() override
    {
        Util::SetRandomSource({});
        WidgetFixture::TearDown();
    }
    // Every draw answers value (a fraction of value / 32768).
    static void SetRandom(int value)
    {
        Util::SetRandomSource([value] { return value; });
    }
    static float Alpha(const CPanel& panel) { return panel.GetColor().a; }
};

TEST_F(FaderTest, MadeActiveWithoutPointerInput)
{
    auto fader = Make<CFader>("fader");
    auto thunder = Make<CThunderFader>("thunder");
    EXPECT_TRUE(fader->IsActive());
    EXPECT_TRUE(thunder->IsActive());
    EXPECT_FALSE(fader->IsInputEnabled());
    EXPECT_FALSE(thunder->IsInputEnabled());
}

TEST_F(FaderTest, WithoutRandomnessTheFlickerIsOneSine)
{
    auto fader = Make<CFader>("fader");
    EXPECT_EQ(fader->GetAmplMultiplier(), 1.0f);
    EditProperty(*fader, "Min Fade", "0.2");
    EditProperty(*fader, "Max Fade", "0.6");
    for (int frame = 1; frame <= 6; ++frame)
    {
        Frame(0.125f);
        const float t = 0.125f * static_cast<float>(frame);
        const float expected = 0.2f + (std::sin(2.0f * 3.1415927f * t) + 1.0f) * 0.5f * 0.4f;
        EXPECT_NEAR(Alpha(*fader), expected, 1e-5f) << "t " << t;
    }
}

TEST_F(FaderTest, LoadingComputesTheNormaliserFromRandomize)
{
    auto root = Make<CPanel>("root");
    auto fader = Make<CFader>("fader", root);
    ASSERT_TRUE(fader->SetPropertyText("", "Randomize", "1"));
    ASSERT_TRUE(fader->SetPropertyText("", "Ampl Multipler", "2.5"));
    const auto copy = std::dynamic_pointer_cast<CFader>(m_Scene->CloneObject(fader, root));
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->GetAmplMultiplier(), 1.0f / 3.0f);
}

TEST_F(FaderTest, LevelsAndRandomizeAreKeptWithinZeroAndOne)
{
    auto fader = Make<CFader>("fader");
    EditProperty(*fader, "Randomize", "2");
    // R = 1: 1 / (1 + 1 + 1).
    EXPECT_FLOAT_EQ(fader->GetAmplMultiplier(), 1.0f / 3.0f);
    EditProperty(*fader, "Min Fade", "-1");
    EditProperty(*fader, "Max Fade", "7");
    // The full flicker of the three waves stays within the levels.
    for (int frame = 0; frame < 200; ++frame)
    {
        Frame(0.05f);
        ASSERT_GE(Alpha(*fader), 0.0f);
        ASSERT_LE(Alpha(*fader), 1.0f);
    }
}

TEST_F(FaderTest, EqualLevelsNeitherChangeTheAlphaNorAdvanceTime)
{
    auto fader = Make<CFader>("fader");
    fader->SetAlpha(0.7f);
    EditProperty(*fader, "Min Fade", "0.4");
    EditProperty(*fader, "Max Fade", "0.4");
    Frames(5, 0.1f);
    EXPECT_EQ(Alpha(*fader), 0.7f);
    EXPECT_EQ(fader->GetTime(), 0.0f);
}

TEST_F(FaderTest, DampingFreezesTheAlphaUntilAReset)
{
    auto fader = Make<CFader>("fader");
    EditProperty(*fader, "Damping time", "4");
    EditProperty(*fader, "Frequency", "0.3");
    Frames(16, 0.25f);
    EXPECT_FLOAT_EQ(fader->GetTime(), 4.0f);
    const float frozen = Alpha(*fader);
    Frames(8, 0.25f);
    EXPECT_EQ(Alpha(*fader), frozen);
    EXPECT_FLOAT_EQ(fader->GetTime(), 4.0f);
    fader->Reset();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(fader->GetTime(), 0.25f);
    EXPECT_NE(Alpha(*fader), frozen);
}

TEST_F(FaderTest, MaxActiveTimeSwitchesTheFaderOffAndFiresItsTrigger)
{
    auto fader = Make<CFader>("fader");
    EditProperty(*fader, "Max Active Time", "1");
    // The trigger resets a stopped second fader, which shows it fired.
    auto witness = Make<CFader>("witness");
    Frames(2, 0.25f);
    witness->StopFader(false);
    ASSERT_GT(witness->GetTime(), 0.0f);
    ASSERT_TRUE(fader->ConnectUniqueTriggerTo("OnMaxTimeReached", witness->GetSelf(), "Reset", false));
    Frames(2, 0.25f);
    EXPECT_TRUE(fader->IsActive());
    EXPECT_GT(witness->GetTime(), 0.0f);
    Frame(0.25f);
    EXPECT_FALSE(fader->IsActive());
    EXPECT_EQ(witness->GetTime(), 0.0f);
    const float time = fader->GetTime();
    Frame(0.25f);
    EXPECT_EQ(fader->GetTime(), time);
    fader->StartFader(true);
    EXPECT_TRUE(fader->IsActive());
    EXPECT_EQ(fader->GetTime(), 0.0f);
}

class ThunderFaderTest : public FaderTest
{
protected:
    std::shared_ptr<CThunderFader> MakeThunder(const char* chance)
    {
        auto thunder = Make<CThunderFader>("thunder");
        EditProperty(*thunder, "Max Fade", "1");
        EditProperty(*thunder, "Chance to Repeat", chance);
        return thunder;
    }
    // The states after each of count frames.
    std::vector<int32_t> States(CThunderFader& thunder, int count, float seconds)
    {
        std::vector<int32_t> states;
        for (int i = 0; i < count; ++i)
        {
            Frame(seconds);
            states.push_back(thunder.GetState());
        }
        return states;
    }
};

TEST_F(ThunderFaderTest, ZeroHoldsChangeStateOncePerFrame)
{
    // Every duration 0 (fraction 0 of each range starting at 0).
    auto thunder = MakeThunder("0");
    for (const char* name : {"Max Time Down", "Max Time Up", "Max Transition Time"})
        EditProperty(*thunder, name, "0");
    const std::vector<int32_t> expected = {3, 2, 4, 1, 3, 2, 4, 1};
    EXPECT_EQ(States(*thunder, 8, 0.1f), expected);
}

TEST_F(ThunderFaderTest, ZeroTransitionsGiveTheirTargetLevel)
{
    auto thunder = MakeThunder("0");
    EditProperty(*thunder, "Max Transition Time", "0");
    EditProperty(*thunder, "Max Time Down", "0");
    Frame(0.1f); // the rise of no duration
    EXPECT_EQ(thunder->GetState(), CThunderFader::StateRise);
    EXPECT_EQ(Alpha(*thunder), 1.0f);
}

TEST_F(ThunderFaderTest, ChanceToRepeatDecidesWhetherAFallFlashesAgain)
{
    // Fraction 0.99 of every range: holds and transitions of about 1 s.
    SetRandom(32440);
    struct Case
    {
        const char* chance;
        int draw;
        bool darkAgain;
    };
    for (const Case& c :
         {Case{"1", 0, false}, Case{"1", 32767, false}, Case{"0", 0, true}, Case{"0", 16384, true}})
    {
        auto thunder = MakeThunder(c.chance);
        // Frames of 0.25 s through dark, rise, bright and fall (4 s).
        bool darkAfterFall = false;
        bool fell = false;
        for (int frame = 0; frame < 60; ++frame)
        {
            if (thunder->GetState() == CThunderFader::StateFall)
                SetRandom(c.draw);
            Frame(0.25f);
            fell = fell || thunder->GetState() == CThunderFader::StateFall;
            if (fell && thunder->GetState() == CThunderFader::StateDark)
                darkAfterFall = true;
            ASSERT_FALSE(std::isnan(Alpha(*thunder)));
        }
        EXPECT_TRUE(fell) << c.chance;
        EXPECT_EQ(darkAfterFall, c.darkAgain) << "chance " << c.chance << " draw " << c.draw;
        m_Scene->RemoveObject(thunder);
        SetRandom(32440);
    }
}

TEST_F(ThunderFaderTest, RisesFromTheDarkToTheBrightLevelCarryingTheFramesRest)
{
    // Made with the dark hold of fraction 0: over in the first frame.
    auto thunder = MakeThunder("0");
    EditProperty(*thunder, "Min Fade", "0.2");
    EditProperty(*thunder, "Max Fade", "0.8");
    EditProperty(*thunder, "Min Transition Time", "1");
    EditProperty(*thunder, "Max Transition Time", "1");
    Frame(0.25f); // the rise of 1 s begins with the 0.25 s the hold left
    EXPECT_EQ(thunder->GetState(), CThunderFader::StateRise);
    EXPECT_NEAR(Alpha(*thunder), 0.2f + 0.25f * 0.6f, 1e-5f);
    Frame(0.25f);
    EXPECT_NEAR(Alpha(*thunder), 0.2f + 0.5f * 0.6f, 1e-5f);
    thunder->SetActive(false);
    Frame(0.25f);
    EXPECT_NEAR(Alpha(*thunder), 0.2f + 0.5f * 0.6f, 1e-5f);
}
} // namespace
} // namespace ox::test
