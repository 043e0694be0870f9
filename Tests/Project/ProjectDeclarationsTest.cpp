// The declared properties of the project, its map entries and its difficulty
// and tap settings: saved key, declaration order, default and attribute flags
// of each, in one table. The saved keys are those of stored project files.

#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "Utilities/VellGuid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace ox
{
namespace
{
// Attribute words: hidden 0x1, file 0x4, text 0x8, list 0x40, objects 0x80.
constexpr uint32_t H = 0x1, F = 0x4, T = 0x8, L = 0x40, O = 0x80;

struct SDeclared
{
    const char* group;
    const char* name;
    // nullptr: a reference, vector or object list that starts empty.
    const char* defaults;
    uint32_t flags;
};

struct SClassDeclaration
{
    const char* className;
    // The class's own properties in declaration order.
    std::vector<SDeclared> properties;
};

const std::vector<SClassDeclaration>& Declarations()
{
    static const std::vector<SClassDeclaration> kDeclarations = {
        {"CProject",
         {{"", "Structure Hierarchy", nullptr, 0},
          {"", "StartUp Hierarchy", nullptr, 0},
          {"", "is_ce", "1", H},
          {"", "Survey", "0", H},
          {"", "Survey URL Key", "", H},
          {"", "Native Resolution", "1", L},
          {"", "Min Clip Aspect", "1.25", 0},
          {"", "Max Stretch Aspect", "1000", 0},
          {"", "Game name", "UNKNOWN_GAME_NAME", 0},
          {"", "Company name", "Wendelby", 0},
          {"", "Version", "0.1", 0},
          {"", "Override Scene Deformation", "0", 0},
          {"", "Auto-Login Credentials", nullptr, L},
          {"", "In Game Menu Class Name", "CInGameMenuDialog", L},
          {"", "Screen scroll speed", "300", 0},
          {"", "Cheat Profile Name", "", 0},
          {"", "Create Profile Automatically", "0", 0},
          {"", "Default Profile Name", "", T},
          {"", "Default sound volume", "0.7", 0},
          {"", "Max Blueprint Instructions Per Frame", "1000", 0},
          {"Rendering Options", "Use Depth Buffer", "0", 0},
          {"Rendering Options", "Required Minimum Shader Model", "0", L},
          {"Event Reporting", "Enable Event Reporting", "0", H},
          {"Event Reporting", "Tracked Users", "0", H},
          {"Event Reporting", "Reporting Period Low", "0", H},
          {"Event Reporting", "Reporting Period High", "0", H},
          {"Event Reporting", "Reporting App ID", "", H},
          {"", "Extern References", nullptr, H},
          {"", "Save Indicator", nullptr, 0}}},
        {"CProject_Hierarchy",
         {{"", "Filename", "", F},
          {"", "Target", nullptr, 0},
          {"", "Cheat", "", 0},
          {"", "Force No Back", "0", 0},
          {"", "Is Main Menu", "0", 0},
          {"", "No Res Group", "0", 0},
          {"Hardware Buttons", "Back: Switch To Main Menu", "0", 0},
          {"Hardware Buttons", "Back: Exit Game", "0", 0},
          {"Editor Only", "CE_Only", "0", H}}},
        {"CProject_Location", {{"", "Zoom Root", nullptr, 0}, {"Customize", "Disable InGameMenu", "0", 0}}},
        {"CProject_Dialogs", {{"", "Content Type", "0", L}, {"", "Allow Dialogs Overlapping", "1", 0}}},
        {"CProject_Zoom", {{"", "Use Own Res Group", "0", 0}}},
        {"CProject_StructureHierarchy", {{"", "Current Hierarchy Binder", nullptr, 0}}},
        {"CProject_TypedHUD",
         {{"Binding", "Hierarchy Binder", nullptr, 0}, {"Binding", "Location Types", nullptr, L}}},
        {"CProject_Extras",
         {{"", "Can enter from game", "0", 0},
          {"Hardware Buttons", "Back: In Game Switcher", nullptr, 0},
          {"Hardware Buttons", "Back: Main Menu Switcher", nullptr, 0}}},
        {"CProject_Achievements",
         {{"", "Primary Type", "0", L},
          {"", "Keep Completed Global", "0", 0},
          {"", "Enable in Standard Content", "1", 0},
          {"", "Enable Collectibles in SE Build", "0", 0},
          {"", "Notification Positions", nullptr, O}}},
        {"CProject_CutSceneWorkingThread",
         {{"", "Job Type", "0", L},
          {"", "Content", nullptr, H},
          {"", "Progress bar", nullptr, 0},
          {"", "Force Go To Map After Load", "0", 0},
          {"Customize", "Disable InGameMenu", "0", 0},
          {"", "OnJobCompleted", nullptr, O}}},
        // Entries of their own kind only: they declare nothing.
        {"CProject_Templates", {}},
        {"CProject_CutScene", {}},
        {"CProject_HOGame", {}},
        {"CProject_DifficultySettings",
         {{"HO Scenes", "Punishment Definitions", nullptr, O},
          {"", "Predefined Difficulty Settings", nullptr, O},
          {"", "Custom difficulty level name", "", T},
          {"", "Default Difficulty", nullptr, L},
          {"", "Tutorial Groups", nullptr, O}}},
        {"CPredefinedGameDifficulty",
         {{"", "Difficulty Level name", "", T},
          {"DifficultySettings", "Glimmering Frequency", "6", 0},
          {"DifficultySettings", "Hint Recharge Time", "5", 0},
          {"DifficultySettings", "HO Hint Recharge Time", "5", 0},
          {"DifficultySettings", "HO Difficulty", "0.25", 0},
          {"DifficultySettings", "HO Clicks to Punish", "10", 0},
          {"DifficultySettings", "HO Click-Time to Punish", "4", 0},
          {"DifficultySettings", "HO Punish Severity", "0.25", 0},
          {"DifficultySettings", "HO Punishment Time", "3", 0},
          {"DifficultySettings", "Minigame Difficulty", "0.25", 0},
          {"DifficultySettings", "Minigame Skip Recharge", "10", 0},
          {"DifficultySettings", "Comments/Hints Quality", "0.25", 0},
          {"DifficultySettings", "HO Sparkles", "1", 0},
          {"DifficultySettings", "Glimmering Enabled", "1", 0},
          {"DifficultySettings", "Hint and Skip Enabled", "1", 0},
          {"DifficultySettings", "HO Punishment Enabled", "1", 0},
          {"DifficultySettings", "Show Avaliable Actions", "1", 0},
          {"DifficultySettings", "Tutorials Enabled", "1", 0}}},
        {"CProject_TapSettings",
         {{"", "Tap In Menu", "0", 0},
          {"", "Tap In Game", "1", 0},
          {"", "Miss Tap In Menu", "0", 0},
          {"", "Miss Tap In Game", "1", 0},
          {"", "Miss Tap In HO", "1", 0},
          {"", "Highlight Switchers On Miss Tap", "1", 0},
          {"", "Highlight Switchers On Miss Tap Count", "10", 0},
          {"", "Enable Touch Effects On Switchers", "1", 0},
          {"", "Minimal HOItem size in cm", "1", 0},
          {"", "3DTouch start force", "0.4", 0},
          {"", "3DTouch invoke force", "0.8", 0},
          {"", "3DTouch Scenario", nullptr, 0}}},
    };
    return kDeclarations;
}

// A number is compared as the 32-bit float it is stored in; other text as is.
bool SameDefault(const std::string& actual, const char* expected)
{
    char* end = nullptr;
    const double number = std::strtod(expected, &end);
    if (*expected == '\0' || *end != '\0')
        return actual == expected;
    char* actualEnd = nullptr;
    const double value = std::strtod(actual.c_str(), &actualEnd);
    return !actual.empty() && *actualEnd == '\0' && static_cast<float>(value) == static_cast<float>(number);
}

TEST(ProjectDeclarations, KeysOrderDefaultsAndAttributes)
{
    ASSERT_TRUE(test::EnsureRegistered());
    for (const SClassDeclaration& declaration : Declarations())
    {
        SCOPED_TRACE(declaration.className);
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(declaration.className, false);
        ASSERT_TRUE(type);
        std::vector<std::string> declared;
        for (const std::shared_ptr<CClassField>& field : type->GetLocalFields())
            declared.push_back(field->GetFullName());
        std::vector<std::string> expected;
        for (const SDeclared& row : declaration.properties)
            expected.push_back(row.group[0] ? std::string(row.group) + "." + row.name : row.name);
        EXPECT_EQ(declared, expected) << "own properties in declaration order";

        const CRttiClass* defaults = type->GetDefaultObject();
        ASSERT_TRUE(defaults);
        for (const SDeclared& row : declaration.properties)
        {
            SCOPED_TRACE(row.name);
            std::shared_ptr<CClassField> field = type->FindMemberByName(row.group, row.name);
            ASSERT_TRUE(field);
            EXPECT_EQ(field->GetFlags() & (H | F | T | L | O), row.flags);
            std::string text;
            const bool hasText = defaults->GetPropertyText(row.group, row.name, text);
            if (!row.defaults)
            {
                EXPECT_TRUE(text.empty() || text == GuidToString(VELL_GUID())) << text;
                continue;
            }
            ASSERT_TRUE(hasText);
            EXPECT_TRUE(SameDefault(text, row.defaults))
                << "default " << text << ", declared " << row.defaults;
        }
    }
}

TEST(ProjectDeclarations, PrecisionAndRanges)
{
    ASSERT_TRUE(test::EnsureRegistered());
    std::shared_ptr<CClassTypeInfo> project = FindClassByName("CProject", false);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->FindMemberByName("", "Min Clip Aspect")->GetPrecision(), 5);
    EXPECT_EQ(project->FindMemberByName("", "Max Stretch Aspect")->GetPrecision(), 5);
    std::shared_ptr<CClassTypeInfo> tap = FindClassByName("CProject_TapSettings", false);
    ASSERT_TRUE(tap);
    for (const char* force : {"3DTouch start force", "3DTouch invoke force"})
    {
        std::shared_ptr<CClassField> field = tap->FindMemberByName("", force);
        ASSERT_TRUE(field) << force;
        EXPECT_FLOAT_EQ(field->GetMin(), 0.0f) << force;
        EXPECT_FLOAT_EQ(field->GetMax(), 1.0f) << force;
    }
}
} // namespace
} // namespace ox
