// The build system: the definitions file beside the start-up project, the
// default definitions and builds, and the settings tree through its file.

#include "BuildSystem/BuildSystem.h"
#include "BuildSettings/BuildSettingsBuild.h"
#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/ResourcesSet.h"
#include "BuildTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ox
{
namespace
{
using Strings = std::vector<std::string>;

class BuildSystemTest : public test::BuildSettingsFixture
{
protected:
    void SetUp() override
    {
        BuildSettingsFixture::SetUp();
        BuildSettingsServices().m_DevicePresets = {
            test::Preset("mac", BP_MACOSX), test::Preset("pc", BP_WINDOWS), test::Preset("imac", BP_MACOSX)};
        m_Config = std::make_shared<CConfig>("ox-build-test-without-config-file");
        m_Config->SetString("STARTUP_PROJECT", "talvoren.vellproject");
        m_Data.Write("Game/projects/talvoren.vellproject", "<project/>");
    }
    // A build system over the data as it is now.
    std::unique_ptr<CBuildSystem> Start()
    {
        CFileSystem& files = m_Data.Start();
        auto system = std::make_unique<CBuildSystem>(SBuildSystemServices{m_Config, &files});
        system->Initialize();
        return system;
    }
    static std::shared_ptr<CHierarchyObject> RootOf(CBuildSystem& system)
    {
        auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(system.GetHierarchy());
        return hierarchy ? hierarchy->GetRoot() : nullptr;
    }

    test::ScopedDataFolder m_Data;
    std::shared_ptr<CConfig> m_Config;
};

TEST_F(BuildSystemTest, WithoutAStartupProjectItStaysUninitialisedAndMayRetry)
{
    for (const char* project : {"", "tenletters"})
    {
        if (*project)
            m_Config->SetString("STARTUP_PROJECT", project);
        else
            m_Config = std::make_shared<CConfig>("ox-build-test-without-config-file");
        test::ScopedLogCapture log;
        auto system = Start();
        EXPECT_EQ(log.Count("STARTUP_PROJECT not set"), 1u) << project;
        EXPECT_FALSE(system->IsInitialized());
        EXPECT_FALSE(system->GetHierarchy());
        EXPECT_FALSE(system->GetBuild("default"));
        Strings names{"stale"};
        system->GetBuildNames(names);
        EXPECT_TRUE(names.empty());

        m_Config->SetString("STARTUP_PROJECT", "talvoren.vellproject");
        system->Initialize();
        EXPECT_TRUE(system->IsInitialized());
        EXPECT_TRUE(system->GetHierarchy());
        m_Config->SetString("STARTUP_PROJECT", "x");
    }
}

TEST_F(BuildSystemTest, FirstStartWritesTheDefaultDefinitionsBesideTheProject)
{
    auto system = Start();
    ASSERT_TRUE(system->IsInitialized());
    EXPECT_EQ(system->GetFileName(), "talvoren.ostrabuilds");
    EXPECT_TRUE(std::filesystem::exists(m_Data.m_Game / "talvoren.ostrabuilds"));
    std::shared_ptr<CHierarchyObject> root = RootOf(*system);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "BuildSystemConfiguration");
    ASSERT_EQ(root->GetChildCount(), 2u);
    EXPECT_TRUE(
        ostra_dynamic_cast<CBuildSettings_ResSetDefinitions>(root->FindChild("ResourcesSetsDefinitons")));
    EXPECT_TRUE(ostra_dynamic_cast<CBuildSettings_BuildDefinitions>(root->FindChild("BuildsDefinitons")));
    Strings names{"stale"};
    system->GetBuildNames(names);
    EXPECT_TRUE(names.empty());
    Strings groups;
    system->GetMultivalueGroups(groups);
    EXPECT_EQ(groups, (Strings{"Tablet", "Smallscreen"}));
    // Initialising again changes nothing.
    system->Initialize();
    EXPECT_EQ(RootOf(*system), root);

    // The next start reads the file.
    system.reset();
    auto again = Start();
    std::shared_ptr<CHierarchyObject> loaded = RootOf(*again);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetChildCount(), 2u);
    again->GetMultivalueGroups(groups);
    EXPECT_EQ(groups, (Strings{"Tablet", "Smallscreen"}));
}

TEST_F(BuildSystemTest, DefaultBuildsAreCreatedOnDemand)
{
    auto system = Start();
    test::ScopedLogCapture log;
    std::shared_ptr<CBuildSettings_Build> mac = system->GetBuild("default_mac");
    ASSERT_TRUE(mac);
    EXPECT_EQ(mac->GetPlatform(), BP_MACOSX);
    EXPECT_TRUE(mac->GetMultivalueGroups().empty());
    std::shared_ptr<CBuildSettings_ResSetGroup> group = mac->GetResourceSetsGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetName(), "default_mac");
    EXPECT_EQ(group->GetTargetPlatform(), BP_MACOSX);
    ASSERT_EQ(group->GetChildCount(), 1u);
    std::shared_ptr<CBuildSettings_ResourcesSet> all = mac->GetResourcesSet("all");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetSupportedDevices(), (Strings{"mac", "imac"}));
    EXPECT_EQ(all->GetPreset(SNDT_MUSIC), 1);
    EXPECT_EQ(system->GetBuild("default_mac"), mac);

    std::shared_ptr<CBuildSettings_Build> pc = system->GetBuild("default_pc");
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->GetPlatform(), BP_WINDOWS);
    EXPECT_EQ(pc->GetResourcesSet("all")->GetSupportedDevices(), Strings{"pc"});
    EXPECT_TRUE(system->GetBuild("-Default-x"));
    EXPECT_FALSE(system->GetBuild("release"));
    EXPECT_FALSE(system->GetBuild("Default"));
    EXPECT_EQ(log.Count("Resources Set not found"), 0u);

    Strings names;
    system->GetBuildNames(names);
    EXPECT_EQ(names, (Strings{"default_mac", "default_pc", "-Default-x"}));
}

TEST_F(BuildSystemTest, SavedDefinitionsComeBackWithTheirValues)
{
    auto system = Start();
    std::shared_ptr<CBuildSettings_Build> build = system->GetBuild("default_mac");
    ASSERT_TRUE(build);
    std::shared_ptr<CBuildSettings_ResourcesSet> all = build->GetResourcesSet("all");
    ASSERT_TRUE(all);
    ASSERT_TRUE(all->SetPropertyText("Best Quality", "Max Size", "1500"));
    ASSERT_TRUE(all->SetPropertyText("Compressed", "Max Size", "1448"));
    ASSERT_TRUE(all->SetPropertyText("", "Text Files", "text.xml|more.xml"));
    ASSERT_TRUE(all->SetIntProperty("Music", "Preset", 8));
    ASSERT_TRUE(build->SetPropertyText("", "Publisher", "Someone"));
    system->Save();
    system.reset();

    auto again = Start();
    std::shared_ptr<CBuildSettings_Build> loaded = again->GetBuild("default_mac");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPlatform(), BP_MACOSX);
    std::string publisher;
    ASSERT_TRUE(loaded->GetPropertyText("", "Publisher", publisher));
    EXPECT_EQ(publisher, "Someone");
    std::shared_ptr<CBuildSettings_ResourcesSet> set = loaded->GetResourcesSet("all");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetSupportedDevices(), (Strings{"mac", "imac"}));
    EXPECT_EQ(set->GetAtlasFormat(AT_BEST_QUALITY).m_MaxSize, 2048);
    EXPECT_EQ(set->GetAtlasFormat(AT_COMPRESSED).m_MaxSize, 1024);
    EXPECT_EQ(set->GetTextFileList(), (Strings{"text.xml", "more.xml"}));
    EXPECT_EQ(set->GetPreset(SNDT_MUSIC), 8);
    EXPECT_EQ(set->GetAudioFormat(SNDT_MUSIC), CBuildSettings_Sounds::GetAudioPreset(8));
    // Loading made the drag offset of the devices (none has one).
    EXPECT_EQ(set->GetStoredDragOffset(), (vec2{0.0f, 0.0f}));
    Strings names;
    again->GetBuildNames(names);
    EXPECT_EQ(names, Strings{"default_mac"});
}

TEST_F(BuildSystemTest, DefinitionsWithoutTheirTwoContainersGiveNoBuilds)
{
    {
        auto hierarchy = CHierarchy::Create("talvoren", true);
        auto root = hierarchy->CreateObject("BuildSystemConfiguration", "CHierarchyRoot", nullptr);
        ASSERT_TRUE(root);
        // The right name on the wrong class does not count either.
        ASSERT_TRUE(root->CreateChildObject("CBuildSettings_ResSetGroup", "BuildsDefinitons"));
        m_Data.Start();
        ASSERT_TRUE(hierarchy->Save("talvoren.ostrabuilds", m_Data.m_Game.string()));
    }
    auto system = Start();
    EXPECT_TRUE(system->IsInitialized());
    EXPECT_FALSE(system->GetBuild("default"));
    Strings names{"stale"}, groups{"stale"};
    system->GetBuildNames(names);
    system->GetMultivalueGroups(groups);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(groups.empty());
}
} // namespace
} // namespace ox
