// The load information of the running build: made from a build, saved,
// loaded for the current device, and read by the file system.

#include "BuildSystem/LoadInfo.h"
#include "BuildSettings/BuildSettingsBuild.h"
#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/ResourcesSet.h"
#include "BuildTestSupport.h"
#include "IO/IStreamReader.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
namespace
{
using Strings = std::vector<std::string>;

class LoadInfoTest : public test::BuildSettingsFixture
{
protected:
    void SetUp() override
    {
        BuildSettingsFixture::SetUp();
        m_Build = Create<CBuildSettings_Build>("release");
        m_Group = Create<CBuildSettings_ResSetGroup>("release group");
        m_Build->SetResourceSetsGroup(m_Group);
        AddSet("phones", "phone|phone_sd");
        AddSet("tablets", "tablet|tablet_sd");
    }
    std::shared_ptr<CBuildSettings_ResourcesSet> AddSet(const std::string& name, const std::string& devices)
    {
        auto set = Create<CBuildSettings_ResourcesSet>(name, m_Group);
        EXPECT_TRUE(set->SetPropertyText("", "Supported devices", devices));
        return set;
    }
    SLoadInfoServices Device(const SDevicePreset* device, bool standardDefinition = false)
    {
        SLoadInfoServices services;
        services.m_CurrentDevice = [device] { return device; };
        services.m_StandardDefinition = [standardDefinition] { return standardDefinition; };
        return services;
    }
    // The load information of the build with the packages of a shipped build,
    // in its binary file form.
    std::shared_ptr<MemoryStream> SavedLoadInfo()
    {
        CLoadInfo made;
        EXPECT_TRUE(made.CreateFromBuild(m_Build, "phone", "en"));
        EXPECT_TRUE(
            made.GetLoadInfo()->SetPropertyText("", "Lang Packages", "en;Game_en.vlq|de;Game_de.vlq"));
        std::shared_ptr<CBuildSettings> tablets = ostra_dynamic_cast<CBuildSettings>(
            made.GetLoadInfo()->GetResourceSetsGroup()->FindChild("tablets"));
        EXPECT_TRUE(tablets);
        EXPECT_TRUE(tablets->SetPropertyText("", "Packages", "Game|Tablet"));
        EXPECT_TRUE(tablets->SetPropertyText("", "LocPackages", "Game"));
        EXPECT_TRUE(tablets->SetPropertyText("", "GamePartPackages", "intro;Intro\nbonus;Bonus1,Bonus2"));
        EXPECT_TRUE(tablets->SetPropertyText("", "GamePartLocPackages", "bonus;BonusText"));
        EXPECT_TRUE(tablets->SetPropertyText("", "Text Files", "tablet.xml"));
        std::shared_ptr<MemoryStream> stream = Util::CreateMemoryStream();
        std::shared_ptr<IStreamWriter> writer = Util::CreateStreamWriter(stream, false);
        EXPECT_TRUE(made.GetHierarchy()->SaveToStream(*writer));
        return stream;
    }
    static std::shared_ptr<IStreamReader> ReaderOf(const std::shared_ptr<MemoryStream>& stream)
    {
        EXPECT_TRUE(stream->Seek(0, STREAM_SEEK_BEGIN));
        return Util::CreateStreamReader(stream, false);
    }

    std::shared_ptr<CBuildSettings_Build> m_Build;
    std::shared_ptr<CBuildSettings_ResSetGroup> m_Group;
};

TEST_F(LoadInfoTest, MadeFromABuildForTheDeviceOrTheLastSet)
{
    struct SCase
    {
        const char* m_Device;
        const char* m_Set;
    };
    const SCase cases[] = {{"tablet", "tablets"}, {"phone", "phones"}, {"tv", "tablets"}, {"", "tablets"}};
    CLoadInfo info;
    EXPECT_FALSE(info.IsValid());
    for (const SCase& test : cases)
    {
        ASSERT_TRUE(info.CreateFromBuild(m_Build, test.m_Device, "")) << test.m_Device;
        EXPECT_TRUE(info.IsValid());
        ASSERT_TRUE(info.GetResSetLoadInfo());
        EXPECT_EQ(info.GetResSetLoadInfo()->GetName(), test.m_Set) << test.m_Device;
        // A copy in the load information's own hierarchy, of the load classes.
        ASSERT_TRUE(info.GetLoadInfo());
        EXPECT_EQ(info.GetLoadInfo()->GetName(), "release");
        EXPECT_EQ(info.GetLoadInfo()->GetCHierarchy(), info.GetHierarchy().get());
        std::shared_ptr<CBuildSettings_ResSetGroup> group = info.GetLoadInfo()->GetResourceSetsGroup();
        ASSERT_TRUE(group);
        EXPECT_NE(group, m_Group);
        EXPECT_EQ(group->GetChildCount(), 2u);
        EXPECT_EQ(info.GetResSetLoadInfo()->GetParentRaw(), group.get());
    }
    EXPECT_STREQ(m_Build->GetClassName(), "CBuildSettings_Build");
    EXPECT_STREQ(m_Group->GetChild(0)->GetClassName(), "CBuildSettings_ResourcesSet");
    EXPECT_EQ(m_Build->GetResourceSetsGroup(), m_Group);
}

TEST_F(LoadInfoTest, BuildsThatCannotServeMakeNoLoadInformation)
{
    CLoadInfo info;
    EXPECT_FALSE(info.CreateFromBuild(nullptr, "phone", "en"));
    EXPECT_FALSE(info.IsValid());

    auto bare = Create<CBuildSettings_Build>("bare");
    EXPECT_FALSE(info.CreateFromBuild(bare, "phone", "en"));
    EXPECT_FALSE(info.IsValid());
    EXPECT_TRUE(info.GetLoadInfo()); // converted, but without a set to serve

    Create<CBuildSettings_Deployment>("deployment", m_Group);
    EXPECT_FALSE(info.CreateFromBuild(m_Build, "phone", "en"));
    EXPECT_FALSE(info.IsValid());

    // A failure leaves nothing of an earlier success.
    m_Hierarchy->RemoveObject(m_Group->FindChild("deployment"));
    ASSERT_TRUE(info.CreateFromBuild(m_Build, "phone", "en"));
    EXPECT_FALSE(info.CreateFromBuild(bare, "phone", "en"));
    EXPECT_FALSE(info.GetResSetLoadInfo());
}

TEST_F(LoadInfoTest, LoadedForTheCurrentDeviceAndItsStandardDefinitionTwin)
{
    std::shared_ptr<MemoryStream> saved = SavedLoadInfo();
    const SDevicePreset tablet = test::Preset("tablet", BP_IOS, {{"SDDevice", "phone_sd"}});
    const SDevicePreset phone = test::Preset("phone", BP_IOS);
    struct SCase
    {
        const SDevicePreset* m_Device;
        bool m_StandardDefinition;
        const char* m_Set;
    };
    const SCase cases[] = {{&tablet, false, "tablets"},
                           {&tablet, true, "phones"},
                           {&phone, true, "phones"},
                           {&phone, false, "phones"}};
    for (const SCase& test : cases)
    {
        CLoadInfo info(Device(test.m_Device, test.m_StandardDefinition));
        ASSERT_TRUE(info.Load(ReaderOf(saved))) << test.m_Device->m_Name;
        EXPECT_EQ(info.GetResSetLoadInfo()->GetName(), test.m_Set)
            << test.m_Device->m_Name << " " << test.m_StandardDefinition;
    }
}

TEST_F(LoadInfoTest, PackagesAndLanguagesForTheFileSystem)
{
    std::shared_ptr<MemoryStream> saved = SavedLoadInfo();
    const SDevicePreset tablet = test::Preset("tablet", BP_IOS);
    CLoadInfo info(Device(&tablet));
    ASSERT_TRUE(info.Load(ReaderOf(saved)));

    SLoadInfoPackages packages;
    info.GetPackages(packages);
    EXPECT_EQ(packages.m_Packages, (Strings{"Game", "Tablet"}));
    EXPECT_EQ(packages.m_LocPackages, Strings{"Game"});
    EXPECT_TRUE(packages.m_GamePartPackages.empty());
    info.SetGameParts({"bonus", "missing", "intro"});
    EXPECT_EQ(info.GetGameParts(), (Strings{"bonus", "missing", "intro"}));
    info.GetPackages(packages);
    EXPECT_EQ(packages.m_GamePartPackages, (Strings{"Bonus1", "Bonus2", "Intro"}));
    EXPECT_EQ(packages.m_GamePartLocPackages, Strings{"BonusText"});

    std::vector<SLanguagePackages> languages;
    info.GetLanguagePackages(languages);
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].m_Language, "de");
    EXPECT_EQ(languages[0].m_Packages, Strings{"Game_de.vlq"});
    EXPECT_EQ(languages[1].m_Language, "en");

    Strings texts;
    ASSERT_TRUE(info.GetTextFiles(texts));
    EXPECT_EQ(texts, Strings{"tablet.xml"});
}

TEST_F(LoadInfoTest, NothingIsTakenWithoutDeviceOrData)
{
    std::shared_ptr<MemoryStream> saved = SavedLoadInfo();
    CLoadInfo withoutDevice;
    EXPECT_FALSE(withoutDevice.Load(ReaderOf(saved)));
    EXPECT_FALSE(withoutDevice.IsValid());
    EXPECT_FALSE(withoutDevice.GetLoadInfo());

    const SDevicePreset phone = test::Preset("phone", BP_IOS);
    auto info = std::make_unique<CLoadInfo>(Device(&phone));
    ASSERT_TRUE(info->Load(ReaderOf(saved)));
    // Every load replaces the whole content, even one without a reader.
    test::ScopedLogCapture log;
    EXPECT_FALSE(info->Load(nullptr));
    EXPECT_FALSE(info->Load(nullptr));
    EXPECT_FALSE(info->IsValid());
    EXPECT_FALSE(info->GetLoadInfo());
    Strings texts;
    EXPECT_FALSE(info->GetTextFiles(texts));
    SLoadInfoPackages packages;
    packages.m_Packages = {"stale"};
    info->GetPackages(packages);
    EXPECT_TRUE(packages.m_Packages.empty());

    const std::string garbage = "this is no hierarchy at all";
    std::shared_ptr<MemoryStream> bad =
        Util::CreateMemoryStream(garbage.data(), uint32_t(garbage.size()), false, true, nullptr);
    EXPECT_FALSE(info->Load(ReaderOf(bad)));
    EXPECT_FALSE(info->IsValid());
    ASSERT_TRUE(info->Load(ReaderOf(saved)));
    // Its hierarchy is finalised once, however often it was let go of.
    EXPECT_FALSE(info->Load(nullptr));
    info.reset();
    EXPECT_EQ(log.Count("Attempt to finalize already finalized hierarchy!"), 0u);
}

TEST_F(LoadInfoTest, AFileWhoseFirstRootChildIsNoBuildIsNoLoadInformation)
{
    auto other = CHierarchy::Create("other");
    auto root = other->GetRoot();
    Create<CBuildSettings_Deployment>("first", root, other.get());
    Create<CBuildSettings_LoadInfo>("second", root, other.get());
    std::shared_ptr<MemoryStream> stream = Util::CreateMemoryStream();
    ASSERT_TRUE(other->SaveToStream(*Util::CreateStreamWriter(stream, false)));

    const SDevicePreset phone = test::Preset("phone", BP_IOS);
    CLoadInfo info(Device(&phone));
    EXPECT_FALSE(info.Load(ReaderOf(stream)));
    EXPECT_FALSE(info.GetLoadInfo());
}

TEST_F(LoadInfoTest, TheFileSystemStartsFromTheLoadInformationFile)
{
    std::shared_ptr<MemoryStream> saved = SavedLoadInfo();
    test::ScopedDataFolder data;
    saved->Seek(0, STREAM_SEEK_BEGIN);
    data.Write("Game/loadinfo.vellbin",
               std::string(reinterpret_cast<const char*>(saved->GetData()), saved->GetSize()));
    data.Write("Game/main.txt", "main");
    data.Write("Tablet/tablet.txt", "tablet");
    data.Write("Bonus2/bonus.txt", "bonus");
    data.Write("Game_en/packageInfo.bin", "");
    data.Write("Game_en/text.xml", "english");
    data.Write("Unlisted/unlisted.txt", "unlisted");

    const SDevicePreset tablet = test::Preset("tablet", BP_IOS);
    auto info = std::make_shared<CLoadInfo>(Device(&tablet));
    info->SetGameParts({"bonus"});
    CFileSystem& files = data.Start(info);
    EXPECT_TRUE(info->IsValid());
    EXPECT_EQ(files.GetLanguage(), "en");
    ASSERT_EQ(files.GetLanguageCount(), 1u); // "de" has no package
    EXPECT_TRUE(files.FileExists("main.txt"));
    EXPECT_TRUE(files.FileExists("tablet.txt"));
    EXPECT_TRUE(files.FileExists("bonus.txt"));
    EXPECT_TRUE(files.FileExists("text.xml"));
    EXPECT_FALSE(files.FileExists("unlisted.txt"));
}
} // namespace
} // namespace ox
