#include "Actions/PlayTextIconAnimationAction.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TriggerDefImpl.h"
#include "RTTI/TypeInfo.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
namespace
{
struct SClassRow
{
    const char* name;
    const char* base;
    uint32_t flags; // as declared
};

// Every class of the project tree, its base and its declared flags.
const SClassRow kClasses[] = {
    {"CHOPunishmentDefinition", "CHierarchyObject", 0x8},
    {"CPlatformGroupBinding", "CHierarchyObject", 0xa},
    {"CPlayTextIconAnimationAction", "CActionLogic", 0x0},
    {"CPredefinedGameDifficulty", "CHierarchyObject", 0x8},
    {"CProject", "CHierarchyRoot", 0x1a},
    {"CProject_Achievements", "CProject_Hierarchy", 0x2},
    {"CProject_Chapter", "CProject_Group", 0x2},
    {"CProject_ContentProvider", "CHierarchyObject", 0x2},
    {"CProject_CubemapResource", "CProject_Resource", 0xa},
    {"CProject_CustomMap", "CProject_Hierarchy", 0x2},
    {"CProject_CutScene", "CProject_Hierarchy", 0x2},
    {"CProject_CutSceneWorkingThread", "CProject_CutScene", 0x2},
    {"CProject_Dashboard", "CProject_Hierarchy", 0x2},
    {"CProject_Dialogs", "CProject_Hierarchy", 0x2},
    {"CProject_Diary", "CProject_Hierarchy", 0x2},
    {"CProject_DifficultySettings", "CHierarchyObject", 0x2},
    {"CProject_Extras", "CProject_Hierarchy", 0x2},
    {"CProject_Flag", "CHierarchyObject", 0x2},
    {"CProject_FontResource", "CProject_Resource", 0xa},
    {"CProject_GameContent", "CProject_Group", 0x2},
    {"CProject_Group", "CHierarchyObject", 0x2},
    {"CProject_HOGame", "CProject_Hierarchy", 0x2},
    {"CProject_HUD", "CProject_Hierarchy", 0x2},
    {"CProject_Hierarchy", "CHierarchyObject", 0x2},
    {"CProject_InGameMenu", "CProject_Hierarchy", 0x2},
    {"CProject_Items", "CProject_Hierarchy", 0x2},
    {"CProject_LandingPage", "CProject_Hierarchy", 0x2},
    {"CProject_LiveTileManager", "CHierarchyObject", 0x2},
    {"CProject_LocalizedTextResource", "CProject_Resource", 0xa},
    {"CProject_Location", "CProject_Hierarchy", 0x2},
    {"CProject_MiniGame", "CProject_Hierarchy", 0x2},
    {"CProject_PortingSettings", "CHierarchyObject", 0xa},
    {"CProject_Resource", "CHierarchyObject", 0xa},
    {"CProject_Resources", "CHierarchyObject", 0xa},
    {"CProject_ResourcesRoot", "CHierarchyRoot", 0x1a},
    {"CProject_Settings", "CHierarchyObject", 0x2},
    {"CProject_SoundResource", "CProject_Resource", 0xa},
    {"CProject_SpineSkeletonResource", "CProject_Resource", 0xa},
    {"CProject_StrategyGuide", "CProject_CutScene", 0x2},
    {"CProject_StructureHierarchy", "CProject_Hierarchy", 0x2},
    {"CProject_TapSettings", "CHierarchyObject", 0x2},
    {"CProject_Templates", "CProject_Hierarchy", 0x2},
    {"CProject_TextIcons", "CHierarchyObject", 0x2},
    {"CProject_TextureAtlasResource", "CProject_Resource", 0xa},
    {"CProject_TextureResource", "CProject_Resource", 0xa},
    {"CProject_TextureResources", "CProject_Resources", 0xa},
    {"CProject_TextureResourcesUnused", "CProject_Resources", 0xa},
    {"CProject_TextureResourcesUsed", "CProject_Resources", 0xa},
    {"CProject_TypedHUD", "CProject_Hierarchy", 0x2},
    {"CProject_VideoResource", "CProject_Resource", 0xa},
    {"CProject_Zoom", "CProject_Hierarchy", 0x2},
    {"CRenderEffectsConfig", "CHierarchyObject", 0x2},
    {"CTextIconDefinition", "CHierarchyObject", 0x8},
    {"CTutorialGroup", "CHierarchyObject", 0x8},
};

// The default object's text of a declared property: a number compares as
// the 32-bit float it is stored in, other text as it is; nullptr stands for a
// reference, vector or object list that starts empty.
void ExpectDeclaredDefault(const CRttiClass& defaults, const char* group, const char* name,
                           const char* expected)
{
    std::string text;
    const bool hasText = defaults.GetPropertyText(group, name, text);
    if (!expected)
    {
        EXPECT_TRUE(text.empty() || text == GuidToString(VELL_GUID())) << text;
        return;
    }
    ASSERT_TRUE(hasText);
    char* end = nullptr;
    const double number = std::strtod(expected, &end);
    if (*expected == '\0' || *end != '\0')
    {
        EXPECT_EQ(text, expected);
        return;
    }
    char* textEnd = nullptr;
    const double value = std::strtod(text.c_str(), &textEnd);
    EXPECT_TRUE(!text.empty() && *textEnd == '\0' && static_cast<float>(value) == static_cast<float>(number))
        << "default " << text << ", declared " << expected;
}

TEST(ProjectClasses, EveryClassCreatesByItsBareNameAndStartsAsItsDefaultObject)
{
    ASSERT_TRUE(test::EnsureRegistered());
    static_assert(std::size(kClasses) == 54);
    for (const SClassRow& row : kClasses)
    {
        SCOPED_TRACE(row.name);
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(row.name, false);
        ASSERT_TRUE(type);
        ASSERT_TRUE(type->GetSuper());
        EXPECT_EQ(type->GetSuper()->GetName(), row.base);
        const uint32_t flags = type->GetClassFlags();
        EXPECT_EQ(flags & row.flags, row.flags);
        // 0x2 brings 0x80, which gives every own field flag 0x20.
        EXPECT_EQ((flags & 0x80) != 0, (flags & 0x2) != 0);
        if (flags & 0x2)
        {
            for (const auto& field : type->GetLocalFields())
                EXPECT_NE(field->GetFlags() & 0x20, 0u) << field->GetName();
        }

        std::shared_ptr<CRttiClass> fresh = type->CreateInstance(VELL_GUID(), "fresh");
        ASSERT_TRUE(fresh);
        EXPECT_STREQ(fresh->GetClassName(), row.name);
        const CRttiClass* defaults = type->GetDefaultObject();
        ASSERT_TRUE(defaults);
        for (const auto& field : type->GetFields())
        {
            std::string freshText, defaultText;
            const bool hasValue = fresh->GetPropertyText(field->GetGroup(), field->GetName(), freshText);
            EXPECT_EQ(defaults->GetPropertyText(field->GetGroup(), field->GetName(), defaultText), hasValue);
            EXPECT_EQ(freshText, defaultText) << field->GetName();
        }
    }
}

TEST(ProjectClasses, TheTextIconActionIsNoScriptBase)
{
    ASSERT_TRUE(test::EnsureRegistered());
    EXPECT_EQ(CPlayTextIconAnimationAction::GetStaticTypeInfo()->GetClassFlags() & 0x4020u, 0x4020u);
}

TEST(ProjectClasses, FieldIdentitiesAreTheHashOfTheirJoinedText)
{
    ASSERT_TRUE(test::EnsureRegistered());
    struct SIdentity
    {
        const char* className;
        const char* group;
        const char* name;
        uint64_t identity; // XXH64 of "CClassField" + class + [group + "."] + name
    };
    const SIdentity kGolden[] = {
        {"CProject", "", "is_ce", 0x49845e01513e6e23ull},
        {"CProject", "Rendering Options", "Use Depth Buffer", 0xe87c4486539c02c3ull},
        {"CPredefinedGameDifficulty", "DifficultySettings", "Glimmering Frequency", 0x0e3899d10fae3096ull},
        {"CProject_TapSettings", "", "Highlight Switchers On Miss Tap Count", 0x28038a4c4aa19a4full},
    };
    for (const SIdentity& golden : kGolden)
    {
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(golden.className, false);
        ASSERT_TRUE(type) << golden.className;
        std::shared_ptr<CClassField> field = type->FindMemberByName(golden.group, golden.name);
        ASSERT_TRUE(field) << golden.name;
        EXPECT_EQ(field->GetPathHash(), golden.identity) << golden.name;
    }
}

TEST(ProjectClasses, SavedKeysDecidedAcrossTheDeclarations)
{
    ASSERT_TRUE(test::EnsureRegistered());
    struct SKey
    {
        const char* className;
        const char* group;
        const char* name;
    };
    for (const SKey& key :
         {SKey{"CProject", "", "is_ce"}, SKey{"CProject_Hierarchy", "Editor Only", "CE_Only"},
          SKey{"CProject_Group", "Editor Only", "CE_Only"},
          SKey{"CProject_Achievements", "", "Enable in Standard Content"},
          SKey{"CProject_Achievements", "", "Enable Collectibles in SE Build"},
          SKey{"CProject_GameContent", "", "Game Content Type"},
          SKey{"CProject_CutSceneWorkingThread", "", "OnJobCompleted"},
          SKey{"CPredefinedGameDifficulty", "", "Difficulty Level name"},
          SKey{"CPredefinedGameDifficulty", "DifficultySettings", "Show Avaliable Actions"},
          SKey{"CProject_Location", "Customize", "Disable InGameMenu"},
          SKey{"CRenderEffectsConfig", "Creepy", "Allow For Channel 7"}})
    {
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(key.className, false);
        ASSERT_TRUE(type) << key.className;
        EXPECT_TRUE(type->FindMemberByName(key.group, key.name)) << key.className << " " << key.name;
    }
    // "Game Content Type" is an int; "OnJobCompleted" is an action list, no trigger.
    EXPECT_EQ(FindClassByName("CProject_GameContent", false)
                  ->FindMemberByName("", "Game Content Type")
                  ->GetSavedTypeCode(),
              uint32_t(BT_INT32));
    EXPECT_FALSE(FindClassByName("CProject_CutSceneWorkingThread", false)->FindTriggerDef("OnJobCompleted"));

    // The project's triggers and functions in their declared order.
    std::shared_ptr<CClassTypeInfo> project = FindClassByName("CProject", false);
    for (const char* trigger :
         {"OnFocusLost", "OnWindowChanged", "OnShowInGameMenu", "OnLoadingThreadDone", "OnSavingThreadDone",
          "OnOpenDialog", "SwitchMap", "OnShowDialog", "OnHideDialog", "OnEnterBackground",
          "UpdateWorkingThread", "FastForwardStopped"})
        EXPECT_TRUE(project->FindTriggerDef(trigger)) << trigger;
    for (const char* function : {"QueryRenderToBitmap", "NotifyOnFadeOutEnd", "OnInGameMenuDialogHide",
                                 "SwitchToMapByCheat", "DoSwitchMap", "OnAsyncSaveComplete"})
        EXPECT_TRUE(project->FindFunction(function)) << function;
}
TEST(ProjectClasses, ContentSettingsAndResourceDeclarations)
{
    ASSERT_TRUE(test::EnsureRegistered());
    // Attribute words: hidden 0x1, file 0x4, text 0x8, list 0x40, objects
    // 0x80, not saved 0x1000, button 0x80000. A default of nullptr is a
    // reference or list: it reads as nothing set.
    constexpr uint32_t H = 0x1, F = 0x4, T = 0x8, L = 0x40, O = 0x80, N = 0x1000, B = 0x80000;
    struct SProperty
    {
        const char* className;
        const char* group;
        const char* name;
        const char* defaults;
        uint32_t flags;
    };
    const SProperty kProperties[] = {
        {"CProject_Group", "Editor Only", "CE_Only", "0", H},
        {"CProject_GameContent", "Loading Screens", "New Game", nullptr, 0},
        {"CProject_GameContent", "Loading Screens", "From Save", nullptr, 0},
        {"CProject_GameContent", "", "Startup Hierarchy", nullptr, 0},
        {"CProject_GameContent", "", "Game Content Type", "0", L},
        {"CProject_GameContent", "", "Save Disabled", "0", 0},
        {"CProject_GameContent", "", "Main Content", "1", 0},
        {"CProject_GameContent", "", "Extras Content", "0", 0},
        {"CProject_GameContent", "", "Allow Achievements", "1", 0},
        {"CProject_GameContent", "", "Enable Tracking", "1", 0},
        {"CProject_GameContent", "", "Game Content Migrated", "0", H},
        {"CProject_ContentProvider", "", "Downloadable Contents", nullptr, 0},
        {"CProject_LiveTileManager", "", "Default Live Tiles", "", F | 0x8000000},
        {"CProject_LiveTileManager", "", "Default Live Tiles Wide", "", F | 0x8000000},
        {"CProject_Flag", "", "Value", "", 0},
        {"CProject_Flag", "", "Type", "16777216", L},
        {"CHOPunishmentDefinition", "", "Definition Name", "", T},
        {"CHOPunishmentDefinition", "", "Click count to punish", "10", 0},
        {"CHOPunishmentDefinition", "", "Click time to punish", "4", 0},
        {"CHOPunishmentDefinition", "", "Punishment Time", "3.5", 0},
        {"CProject_TextIcons", "", "Icons", nullptr, O},
        {"CProject_TextIcons", "", "Refresh", "0", B},
        {"CTextIconDefinition", "", "Texture", "", F},
        {"CTextIconDefinition", "", "Ignore Font Color", "1", 0},
        {"CTextIconDefinition", "", "Use Font Size", "0", 0},
        {"CTextIconDefinition", "", "Base Line", "0", 0},
        {"CPlayTextIconAnimationAction", "", "Icon", nullptr, L},
        {"CProject_ResourcesRoot", "", "GatheredContexts", "", H},
        {"CProject_Resource", "", "ErrorMessages", "", H},
        {"CProject_Resource", "", "MessageKeys", "", H},
        {"CProject_Resource", "", "Resource type", "13", H},
        {"CProject_TextureResource", "", "Exclude from atlas", "0", H},
        {"CProject_TextureResource", "", "Force common group", "0", H},
        {"CProject_TextureResource", "", "Atlas downscale factor", "0", L},
        {"CProject_TextureResource", "", "Sharpen if scaled", "1", H},
        {"CProject_TextureResource", "", "Is wrapped", "0", 0},
        {"CProject_TextureResource", "", "Atlas category", "0", L},
        {"CProject_VideoResource", "", "Fullscreen video", "0", 0},
        {"CProject_VideoResource", "", "Force source format", "0", 0},
        {"CProject_VideoResource", "", "Size scale", "1", L},
        {"CProject_VideoResource", "", "Bitrate scale", "1", L},
        {"CProject_SoundResource", "", "Sound category", "0", L},
        {"CRenderEffectsConfig", "Creepy", "All Channels", "0", H | 0x400 | 0x800},
        {"CRenderEffectsConfig", "Creepy", "Allow For Channel 0", "0", N},
        {"CRenderEffectsConfig", "Creepy", "Allow For Channel 7", "0", N},
    };
    for (const SProperty& row : kProperties)
    {
        SCOPED_TRACE(std::string(row.className) + " " + row.name);
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(row.className, false);
        ASSERT_TRUE(type);
        std::shared_ptr<CClassField> field = type->FindMemberByName(row.group, row.name);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetFlags() & row.flags, row.flags);
        EXPECT_EQ(field->GetFlags() & H, row.flags & H) << "hidden exactly where declared";
        const CRttiClass* defaults = type->GetDefaultObject();
        ASSERT_TRUE(defaults);
        ExpectDeclaredDefault(*defaults, row.group, row.name, row.defaults);
    }
    // Only the channel word is stored: a channel flag is a bit of it.
    std::shared_ptr<CRttiClass> config =
        FindClassByName("CRenderEffectsConfig", false)->CreateInstance(VELL_GUID(), "fresh");
    ASSERT_TRUE(config->SetPropertyText("Creepy", "Allow For Channel 3", "1"));
    std::string word;
    ASSERT_TRUE(config->GetPropertyText("Creepy", "All Channels", word));
    EXPECT_EQ(word, "8");
}

// The script interface each class declares itself: its own triggers in
// declaration order and its own functions; every other class of the tree
// declares none.
TEST(ProjectClasses, OwnTriggersAndFunctions)
{
    ASSERT_TRUE(test::EnsureRegistered());
    struct SMembers
    {
        const char* className;
        std::vector<std::string> triggers;
        std::vector<std::string> functions;
    };
    const SMembers kDeclared[] = {
        {"CProject",
         {"OnFocusLost", "OnWindowChanged", "OnShowInGameMenu", "OnLoadingThreadDone", "OnSavingThreadDone",
          "OnOpenDialog", "SwitchMap", "OnShowDialog", "OnHideDialog", "OnEnterBackground",
          "UpdateWorkingThread", "FastForwardStopped"},
         {"QueryRenderToBitmap", "NotifyOnFadeOutEnd", "OnInGameMenuDialogHide", "SwitchToMapByCheat",
          "DoSwitchMap", "OnAsyncSaveComplete"}},
        {"CProject_CustomMap", {"OnLoad"}, {}},
        {"CProject_DifficultySettings", {"OnDifficultySettingsChanged"}, {}},
        {"CProject_GameContent", {"JobCompleted"}, {"PollAsyncLoading", "PollAsyncSaving"}},
        {"CProject_CutSceneWorkingThread", {}, {"NotifyJobCompleted"}},
    };
    for (const SClassRow& row : kClasses)
    {
        SCOPED_TRACE(row.name);
        std::shared_ptr<CClassTypeInfo> type = FindClassByName(row.name, false);
        ASSERT_TRUE(type);
        const std::shared_ptr<CClassTypeInfo> super = type->GetSuper();
        std::vector<std::string> triggers, functions;
        for (size_t i = 0; i < type->GetTriggerDefsCount(); ++i)
        {
            const std::string name = type->GetTriggerDef(i)->GetName();
            if (!super || !super->FindTriggerDef(name))
                triggers.push_back(name);
        }
        for (size_t i = 0; i < type->GetOwnFunctionsCount(); ++i)
            functions.push_back(type->GetOwnFunction(i)->GetName());
        const SMembers* declared = nullptr;
        for (const SMembers& members : kDeclared)
        {
            if (std::string_view(members.className) == row.name)
                declared = &members;
        }
        EXPECT_EQ(triggers, declared ? declared->triggers : std::vector<std::string>());
        EXPECT_EQ(functions, declared ? declared->functions : std::vector<std::string>());
    }
}
// The project, its map entries and its difficulty and tap settings: each
// class's own properties in declaration order with saved key, default and
// attribute words (hidden, file, text, list, objects).
constexpr uint32_t kAttributeWords = 0x1 | 0x4 | 0x8 | 0x40 | 0x80;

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
    constexpr uint32_t H = 0x1, F = 0x4, T = 0x8, L = 0x40, O = 0x80;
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

TEST(ProjectClasses, ProjectEntryAndSettingsDeclarations)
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
            EXPECT_EQ(field->GetFlags() & kAttributeWords, row.flags);
            ExpectDeclaredDefault(*defaults, row.group, row.name, row.defaults);
        }
    }
}

TEST(ProjectClasses, ProjectPrecisionAndTouchForceRanges)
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
