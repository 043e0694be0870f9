// The build settings tree: names, the resources sets of a build, language
// and game-part packages, and the drag offset of a resources set.

#include "BuildSettings/BuildSettingsBuild.h"
#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/ResourcesSet.h"
#include "BuildTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace ox
{
namespace
{
using Strings = std::vector<std::string>;

class BuildSettingsTreeTest : public test::BuildSettingsFixture
{
protected:
    // A build whose group holds sets with the given devices.
    std::shared_ptr<CBuildSettings_ResSetGroup> MakeGroup(int32_t platform = BP_WINDOWS)
    {
        m_Build = Create<CBuildSettings_Build>("build");
        auto group = Create<CBuildSettings_ResSetGroup>("group");
        group->SetTargetPlatform(platform);
        m_Build->SetResourceSetsGroup(group);
        return group;
    }
    std::shared_ptr<CBuildSettings_ResourcesSet> AddSet(const std::shared_ptr<CHierarchyObject>& parent,
                                                        const std::string& name, const std::string& devices)
    {
        auto set = Create<CBuildSettings_ResourcesSet>(name, parent);
        EXPECT_TRUE(set->SetPropertyText("", "Supported devices", devices));
        return set;
    }

    std::shared_ptr<CBuildSettings_Build> m_Build;
};

TEST_F(BuildSettingsTreeTest, RenamingCollapsesRunsOfUnderscores)
{
    auto group = MakeGroup();
    auto set = AddSet(group, "set", "");
    auto sibling = AddSet(group, "a_b", "");
    const std::pair<const char*, const char*> cases[] = {
        {"a___b_c", "a_b_c"}, {"__x__", "_x_"}, {"plain", "plain"}, {"____", "_"}};
    for (const auto& [requested, expected] : cases)
    {
        EXPECT_TRUE(set->SetName(requested)) << requested;
        EXPECT_EQ(set->GetName(), expected);
    }
    // The normalised name is the one compared with the siblings'.
    EXPECT_FALSE(set->SetName("a__b"));
    EXPECT_EQ(set->GetName(), "_");
    EXPECT_EQ(sibling->GetName(), "a_b");
}

TEST_F(BuildSettingsTreeTest, DefaultResourcesSetIsCreatedOnceWithThePlatformDefaults)
{
    BuildSettingsServices().m_DevicePresets = {test::Preset("iphone", BP_IOS), test::Preset("pc", BP_WINDOWS),
                                               test::Preset("ipad", BP_IOS)};
    auto group = MakeGroup(BP_IOS);
    test::ScopedLogCapture log;

    std::shared_ptr<CBuildSettings_ResourcesSet> set = m_Build->GetResourcesSet("default");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetName(), "default");
    EXPECT_EQ(set->GetSupportedDevices(), (Strings{"iphone", "ipad"}));
    EXPECT_EQ(set->GetTextFileList(), (Strings{"text.xml", "text_ios.xml"}));
    EXPECT_EQ(set->GetFontsDefinitionsFile(), "fonts.vellfont");
    EXPECT_EQ(m_Build->GetResourcesSet("default"), set);
    EXPECT_EQ(group->GetChildCount(), 1u);

    EXPECT_FALSE(m_Build->GetResourcesSet("missing"));
    EXPECT_EQ(log.Count("Resources Set not found"), 1u);
    EXPECT_EQ(group->GetChildCount(), 1u);
}

TEST_F(BuildSettingsTreeTest, WithoutGroupEverySetQueryIsEmptyAndSilent)
{
    auto build = Create<CBuildSettings_Build>("build");
    test::ScopedLogCapture log;
    EXPECT_FALSE(build->GetResourcesSet("default"));
    EXPECT_FALSE(build->GetResourcesSet("missing"));
    EXPECT_EQ(build->GetResourcesSetCount(), 0u);
    EXPECT_FALSE(build->GetResourcesSetByIndex(0));
    EXPECT_FALSE(build->FindResourcesSetForDevice("pc"));
    EXPECT_FALSE(build->HasHDResourcesSet());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BuildSettingsTreeTest, DeviceLookUpWalksEverySetBelowTheGroupDepthFirst)
{
    auto group = MakeGroup();
    auto desktop = AddSet(group, "desktop", "pc|mac");
    auto tablets = AddSet(desktop, "tablets", "tablet");
    Create<CBuildSettings_Deployment>("deployment", group);
    auto phones = AddSet(group, "phones", "phone");

    EXPECT_EQ(m_Build->FindResourcesSetForDevice("mac"), desktop);
    EXPECT_EQ(m_Build->FindResourcesSetForDevice("tablet"), tablets);
    EXPECT_EQ(m_Build->FindResourcesSetForDevice("phone"), phones);
    // No set lists it: the last set of the walk.
    EXPECT_EQ(m_Build->FindResourcesSetForDevice("tv"), phones);
    EXPECT_EQ(m_Build->FindResourcesSetForDevice("ph"), phones);

    // Only the group's own children count, and only the sets among them.
    EXPECT_EQ(m_Build->GetResourcesSetCount(), 2u);
    EXPECT_EQ(m_Build->GetResourcesSetByIndex(0), desktop);
    EXPECT_FALSE(m_Build->GetResourcesSetByIndex(1)); // the deployment node
    EXPECT_FALSE(m_Build->GetResourcesSetByIndex(7));
}

TEST_F(BuildSettingsTreeTest, HDResourcesSetNeedsADevicePresetThatSaysHD)
{
    BuildSettingsServices().m_DevicePresets = {test::Preset("sd", 0, {{"HD", "false"}}),
                                               test::Preset("hd", 0, {{"HD", " TRUE"}}),
                                               test::Preset("odd", 0, {{"HD", "yes"}})};
    auto group = MakeGroup();
    auto set = AddSet(group, "set", "sd|odd|unknown");
    EXPECT_FALSE(set->SupportsHDDevice());
    EXPECT_FALSE(m_Build->HasHDResourcesSet());
    AddSet(group, "second", "hd");
    EXPECT_TRUE(m_Build->HasHDResourcesSet());
}

TEST_F(BuildSettingsTreeTest, LanguagePackagesTakeTheLastEntryOfEachLanguage)
{
    auto loadInfo = Create<CBuildSettings_LoadInfo>("load info");
    ASSERT_TRUE(loadInfo->SetPropertyText("", "Lang Packages",
                                          "en;Game_en.vlq;Extra_en.vlq|de|fr;a;b|fr;c| it ; x ;; y |;"));
    std::map<std::string, Strings> languages{{"stale", {"old"}}};
    loadInfo->GetLanguagePackages(languages);
    const std::map<std::string, Strings> expected{
        {"en", {"Game_en.vlq", "Extra_en.vlq"}}, {"fr", {"c"}}, {"it", {"x", "y"}}};
    EXPECT_EQ(languages, expected);
}

TEST_F(BuildSettingsTreeTest, GamePartPackagesNeedTheWholePartName)
{
    auto set = Create<CBuildSettings_ResSetLoadInfo>("set");
    ASSERT_TRUE(set->SetPropertyText("", "GamePartPackages", "intro;a, b\r\n\n  main;c,,d \nintro;late"));
    ASSERT_TRUE(set->SetPropertyText("", "GamePartLocPackages", "main;loc"));
    EXPECT_EQ(set->GetGamePartPackages("intro"), (Strings{"a", "b"}));
    EXPECT_EQ(set->GetGamePartPackages("main"), (Strings{"c", "d"}));
    EXPECT_EQ(set->GetGamePartPackages("mai"), Strings{});
    EXPECT_EQ(set->GetGamePartPackages("bonus"), Strings{});
    EXPECT_EQ(set->GetGamePartLocPackages("main"), Strings{"loc"});
    EXPECT_EQ(set->GetGamePartLocPackages("intro"), Strings{});
}

TEST_F(BuildSettingsTreeTest, DragOffsetComesFromTheDevicePresetsAndFollowsTheHand)
{
    BuildSettingsServices().m_DevicePresets = {test::Preset("phone", BP_IOS, {{"DragOffset", "-35:-35"}}),
                                               test::Preset("plain", BP_IOS),
                                               test::Preset("pad", BP_IOS, {{"DragOffset", "20:5"}})};
    auto group = MakeGroup(BP_IOS);
    auto set = AddSet(group, "set", "phone");
    EXPECT_TRUE(std::isinf(set->GetStoredDragOffset().x));

    set->EnsureDragOffset();
    EXPECT_EQ(set->GetDragOffset(), (vec2{-35.0f, -35.0f}));
    bool leftHanded = true;
    BuildSettingsServices().m_LeftHanded = [&leftHanded] { return leftHanded; };
    EXPECT_EQ(set->GetDragOffset(), (vec2{35.0f, -35.0f}));
    leftHanded = false;
    EXPECT_EQ(set->GetDragOffset(), (vec2{-35.0f, -35.0f}));

    // Once set, it stays until it is reset; the last device with an offset wins.
    ASSERT_TRUE(set->SetPropertyText("", "Supported devices", "phone|plain|pad|gone"));
    set->EnsureDragOffset();
    EXPECT_EQ(set->GetDragOffset(), (vec2{-35.0f, -35.0f}));
    set->ResetDragOffset();
    EXPECT_EQ(set->GetDragOffset(), (vec2{20.0f, 5.0f}));

    auto bare = AddSet(group, "bare", "plain|gone");
    bare->EnsureDragOffset();
    EXPECT_EQ(bare->GetDragOffset(), (vec2{0.0f, 0.0f}));
}

TEST_F(BuildSettingsTreeTest, ResetButtonWorksOnlyWhileTheTreeIsEdited)
{
    BuildSettingsServices().m_DevicePresets = {test::Preset("phone", BP_IOS, {{"DragOffset", "3:4"}})};
    auto played = AddSet(nullptr, "played", "phone");
    test::Press(*played, "Drag Offset", "Reset Default Drag Offset Values");
    EXPECT_TRUE(std::isinf(played->GetStoredDragOffset().x));

    auto edited = CHierarchy::Create("edited", true);
    auto set = Create<CBuildSettings_ResourcesSet>("set", nullptr, edited.get());
    ASSERT_TRUE(set->SetPropertyText("", "Supported devices", "phone"));
    test::Press(*set, "Drag Offset", "Reset Default Drag Offset Values");
    EXPECT_EQ(set->GetStoredDragOffset(), (vec2{3.0f, 4.0f}));
}

TEST_F(BuildSettingsTreeTest, ContainersOfferTheirOneChildClass)
{
    const std::pair<std::shared_ptr<CBuildSettings>, SCreatableChild> cases[] = {
        {Create<CBuildSettings_ResSetDefinitions>("sets"),
         {"CBuildSettings_ResSetGroup", "Resources Sets Group"}},
        {Create<CBuildSettings_ResSetGroup>("group"), {"CBuildSettings_ResourcesSet", "Resources Set"}},
        {Create<CBuildSettings_BuildDefinitions>("builds"), {"CBuildSettings_Build", "Build"}},
    };
    for (const auto& [node, expected] : cases)
    {
        std::vector<SCreatableChild> children;
        node->GetCreatableChildren(children);
        ASSERT_EQ(children.size(), 1u) << node->GetName();
        EXPECT_EQ(children[0].m_ClassName, expected.m_ClassName);
        EXPECT_EQ(children[0].m_DefaultName, expected.m_DefaultName);
        // The editor can create what the container offers.
        EXPECT_TRUE(node->CreateChildObject(children[0].m_ClassName, children[0].m_DefaultName));
    }
    std::vector<SCreatableChild> none;
    Create<CBuildSettings_ResourcesSet>("set")->GetCreatableChildren(none);
    Create<CBuildSettings_Build>("build")->GetCreatableChildren(none);
    EXPECT_TRUE(none.empty());
}
} // namespace
} // namespace ox
