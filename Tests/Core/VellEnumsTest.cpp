#include "Core/VellEnums.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "LogCapture.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

using namespace ox;

TEST(CoreEnums, AchievementNamesAndTheirErrors)
{
    test::ScopedLogCapture log;
    EXPECT_EQ(Credentials::ToString(4), "Steam");
    EXPECT_EQ(Credentials::ToString(7), "None");
    EXPECT_EQ(log.Count("Credentials::ToString: '7' is not valid identifier."), 1u);

    EXPECT_EQ(ToString(AE_CHANGE), "Change");
    EXPECT_EQ(ToString(EAchievementEvent(10)), "");
    EXPECT_EQ(log.Count("10 is not proper value of EAchievementEvent. Failed to convert to string."), 1u);
    EXPECT_EQ(ToString(EAchievementEventAttribute(256)), "");
    EXPECT_EQ(
        log.Count("256 is not proper value of EAchievementEventAttribute. Failed to convert to string."), 1u);
    EXPECT_EQ(ToString(AEA_WRONG), "Wrong");
    EXPECT_EQ(ToString(AC_CHAPTER), "Chapter");
    EXPECT_EQ(ToString(EAchievementCategory(13)), "");
    EXPECT_EQ(ToString(AS_COMPLETED), "Completed");
    EXPECT_EQ(ToString(EAchievementState(6)), "");
    EXPECT_EQ(ToString(GCA_CUSTOM), "Custom");
    EXPECT_EQ(ToString(GCA_BACKWARD_RIGHT), "Backward Right");
    EXPECT_EQ(ToString(EGraphCharacterAnimation(12)), "");
    EXPECT_EQ(log.Count("12 is not proper value of EGraphCharacterAnimation. Failed to convert to string."),
              1u);
    const auto entry =
        log.Find("13 is not proper value of EAchievementCategory. Failed to convert to string.");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->letter, 'e'); // the error level
    EXPECT_EQ(entry->function, "ox::EAchievementCategory::ToString");
}

TEST(CoreEnums, OtherTables)
{
    struct Case
    {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {SceneTypeToString(99), "Unspecified"},
        {SceneTypeToString(4), "Diary"},
        {SceneTypeToString(-1), "Unspecified"},
        {GestureKindToString(15), "UserGesture4"},
        {GestureKindToString(11), "UserGesture0"},
        {GestureKindToString(24), "Slide"},
        {GestureKindToString(25), "Unknown"},
        {GamepadButtonToString(21), "Unknown"},
        {GamepadButtonToString(15), "Menu"},
        {GameContentKindToString(1), "CE"},
        {GameContentKindToString(3), "Unknown"},
        {ActiveWidgetsFilterKindToString(4), "UNKNOWN"},
        {ActiveWidgetsFilterKindToString(11), "DIALOG"},
        {FrameLimitToString(3), "unlimited"},
        {FrameLimitToString(4), "unknown"},
        {TextureCompressionQualityToString(2), "Optimize For Size (gradients)"},
        {TextureCompressionQualityToString(5), "Unknown"},
        {GamepadKindToString(7), "FireTVController"},
        {DifficultyLevelToString(2), "HARD"},
        {GamepadThumbstickToString(3), "Touchpad"},
        {GamepadTriggerToString(3), "Unknown"},
        {SoundKindToString(1), "VoiceOver"},
        {QualityLevelToString(4), "VeryHigh"},
        {GamepadInputActionToString(37), "Reset"},
        {GamepadInputActionToString(33), "ShowMinigameHelp"},
        {GamepadInputActionToString(38), "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, c.expected);

    EXPECT_EQ(TextureFormatFromString("dxt5"), 9);
    EXPECT_EQ(TextureFormatFromString("DXT5"), 0);
    EXPECT_EQ(TextureFormatFromString("JPG"), 7);
    EXPECT_EQ(ImageContainerFromString("JPG"), 3);
    EXPECT_EQ(ImageContainerFromString("PNG"), 5);
    EXPECT_EQ(SoundKindFromString("Music"), 2);
    EXPECT_EQ(SoundKindFromString("music"), 4);
    EXPECT_EQ(CompressionQualityLevel(4), 5);
    EXPECT_EQ(CompressionQualityLevel(5), 1);
    EXPECT_EQ(GamepadButtonToThumbstick(17), 1);
    EXPECT_EQ(GamepadButtonToThumbstick(10), 2);
    EXPECT_EQ(GamepadButtonToThumbstick(19), 3);
    EXPECT_EQ(GamepadButtonToThumbstick(1), 0);
    // Names are handed out by reference and stay put.
    EXPECT_EQ(&SceneTypeToString(2), &SceneTypeToString(2));
}

TEST(CoreEnums, CredentialsWords)
{
    std::vector<int32_t> values = {42};
    bool all = false;
    ParseCredentialsWords("", values, all);
    EXPECT_TRUE(all);
    EXPECT_EQ(values, (std::vector<int32_t>{0, 2, 1, 3, 4, 5, 6, 7}));
    ParseCredentialsWords("all", values, all);
    EXPECT_TRUE(all);
    ParseCredentialsWords("ps4", values, all);
    EXPECT_FALSE(all);
    EXPECT_EQ(values, (std::vector<int32_t>{7}));
    ParseCredentialsWords("steam", values, all);
    EXPECT_EQ(values, (std::vector<int32_t>{4}));
    ParseCredentialsWords("Steam", values, all); // the parser compares exactly
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(all);
}

TEST(CoreEnums, AchievementEventLine)
{
    ASSERT_TRUE(test::EnsureRegistered());
    auto make = [](const char* name)
    {
        return std::static_pointer_cast<CHierarchyObject>(
            CHierarchyObject::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), name));
    };
    SAchievementEvent event;
    event.m_Value = 65.25f;
    event.m_Attribute = AEA_GOOD;
    event.m_Event = AE_COLLECT;
    event.m_Related = make("Key");
    event.m_Category = AC_ITEM;
    event.m_Source = make("Scene1");
    EXPECT_EQ(AchievementEventToString(event),
              "Game event   1:05:25: Good Collect \"Key\" Item from \"Scene1\" ");

    SAchievementEvent bare;
    bare.m_Value = 0.5f;
    bare.m_Event = AE_START;
    bare.m_Category = AC_GAME;
    EXPECT_EQ(AchievementEventToString(bare), "Game event   0:00:50: Start Game");
}
