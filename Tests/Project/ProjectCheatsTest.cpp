// Developer cheats typed in the console, the F6 chart toggle, the content's
// map cheat and the hierarchy dumps.

#include "ProjectSwitchFixture.h"

#include "GameObjects/Item.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Interfaces/GfxRenderer.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/Renderer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ox
{
// An item of a class of its own, recording the cheats it is given.
class CItemProbe : public CItem
{
    OX_RTTI_CLASS(CItemProbe, CItem)
public:
    void OnCheat(const std::string& word) override { m_Cheats.push_back(word); }
    std::vector<std::string> m_Cheats;
};

OX_RTTI_IMPLEMENT(CItemProbe, "CItemProbe", 0)

bool CItemProbe::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class ProjectCheatsTest : public test::ProjectSwitchFixture
{
protected:
    void SetUp() override
    {
        test::ProjectSwitchFixture::SetUp();
        SProjectServices& services = ProjectServices();
        services.m_ConsoleIsActive = [this] { return m_ConsoleActive; };
        services.m_ConsoleTakeCommand = [this] { return m_Line; };
        services.m_ClearAchievementsCommand = [this](const std::string& argument)
        { m_Calls.push_back("clear[" + argument + "]"); };
        services.m_GainAchievementsCommand = [this](const std::string& argument)
        { m_Calls.push_back("gain[" + argument + "]"); };
        services.m_RendererCommand = [this](const std::string& text)
        { m_Calls.push_back("renderer[" + text + "]"); };
        services.m_SoundCommand = [this](const std::string& text)
        { m_Calls.push_back("audio[" + text + "]"); };
        services.m_HasDebugFlags = [this](uint32_t bits) { return (m_Flags & bits) == bits; };
        services.m_SetDebugFlags = [this](uint32_t bits) { m_Flags |= bits; };
        services.m_ClearDebugFlags = [this](uint32_t bits) { m_Flags &= ~bits; };
    }

    // Types the line and runs one frame.
    std::vector<std::string> Type(const std::string& line)
    {
        m_Calls.clear();
        m_Line = line;
        m_Project->SetConsoleCommandPending(true);
        m_Project->UpdateProject(0.0);
        return m_Calls;
    }

    bool m_ConsoleActive = true;
    std::string m_Line;
    std::vector<std::string> m_Calls;
    uint32_t m_Flags = 0;
};

using Calls = std::vector<std::string>;

TEST_F(ProjectCheatsTest, CheatWordsReachTheirCommands)
{
    const std::pair<const char*, Calls> kCases[] = {
        {"clrach abc", {"clear[abc]"}},
        {"clrach ab", {"clear[]"}}, // nine characters: no argument
        {"clear achievements x", {"clear[x]"}},
        {"clear achievements", {"clear[]"}},
        {"gach", {"gain[all]"}},
        {"gain achievements now", {"gain[all]"}},
        {"renderer vsync", {"renderer[ vsync]"}}, // the blank stays
        {"audio mute", {"audio[mute]"}},
        {"Renderer vsync", {}}, // case matters
    };
    for (const auto& [line, calls] : kCases)
        EXPECT_EQ(Type(line), calls) << line;
}

TEST_F(ProjectCheatsTest, HelpersTogglesTheSecondFlagAndKeepsTheFirst)
{
    std::vector<uint32_t> seen;
    for (int i = 0; i < 3; ++i)
    {
        Type("helpers");
        seen.push_back(m_Flags);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{3, 1, 3}));
}

TEST_F(ProjectCheatsTest, ALineIsHandledOnlyOnceAndOnlyWithAnActiveConsole)
{
    m_Line = "gach";
    m_Project->SetConsoleCommandPending(true);
    m_Project->UpdateProject(0.0);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Calls, Calls{"gain[all]"});

    m_ConsoleActive = false;
    EXPECT_TRUE(Type("gach").empty());
}

TEST_F(ProjectCheatsTest, AnUnknownWordReachesEveryObjectOfTheLoadedContentMaps)
{
    StartIn(m_A);
    auto probe = Switcher<CSwitchProbe>(m_B, nullptr, "probe");
    ASSERT_TRUE(m_B->SetPropertyText("", "Cheat", "goto_b"));
    ASSERT_TRUE(m_C->SetPropertyText("", "Cheat", "goto_b"));
    test::ScopedLogCapture log;
    EXPECT_EQ(m_Main->ExecuteCheats("goto_b"), m_B) << "the first cached entry wins";
    EXPECT_EQ(log.Count("Cheat in game content!!!"), 1u);
    EXPECT_FALSE(m_Main->ExecuteCheats("xyzzy"));
    EXPECT_EQ(probe->m_Cheats, std::vector<std::string>{"xyzzy"});
}

TEST_F(ProjectCheatsTest, AllItemsReachesOnlyPlainItemsAndIsNotBroadcast)
{
    StartIn(m_A);
    std::shared_ptr<CHierarchy> map = MapOf(m_A);
    ASSERT_TRUE(map->CreateObject("key", CItem::GetStaticTypeInfoRaw(), map->GetRoot()));
    auto derived = std::dynamic_pointer_cast<CItemProbe>(
        map->CreateObject("coin", CItemProbe::GetStaticTypeInfoRaw(), map->GetRoot()));
    ASSERT_TRUE(derived);
    auto other = Switcher<CSwitchProbe>(m_A, nullptr, "probe");
    test::ScopedLogCapture log;
    Type("all_items");
    EXPECT_TRUE(derived->m_Cheats.empty()) << "only objects of the item class itself";
    EXPECT_TRUE(other->m_Cheats.empty()) << "the word goes to no other object";
    EXPECT_EQ(log.Count("Cheat!!!"), 0u);
}

// A null back end behind the graphics renderer, for the F6 chart.
class ProjectChartTest : public ProjectCheatsTest
{
protected:
    void SetUp() override
    {
        ProjectCheatsTest::SetUp();
        cRendererFactory::SetDeviceBackEnd([] { return std::make_shared<cNullRenderer>(); });
        SGfxRendererStartup startup;
        startup.m_Kind = ERendererKind::Direct3D9;
        m_Renderer = CGfxRenderer::CreateInstance(startup);
        ASSERT_TRUE(m_Renderer);
        HierarchyServices().m_Renderer = m_Renderer.get();
        m_ConsoleActive = false;
        SProjectServices& services = ProjectServices();
        services.m_CheatsEnabled = [] { return true; };
        services.m_KeyJustReleased = [this](int key) { return key == 87 && m_F6; };
        services.m_ModifierMask = [this] { return m_Modifiers; };
    }
    void TearDown() override
    {
        HierarchyServices().m_Renderer = nullptr;
        static_cast<CGfxRenderer*>(m_Renderer.get())->Finalize();
        m_Renderer.reset();
        cRendererFactory::SetDeviceBackEnd(nullptr);
        ProjectCheatsTest::TearDown();
    }

    std::shared_ptr<IGfxRenderer> m_Renderer;
    bool m_F6 = true;
    uint32_t m_Modifiers = 0;
};

TEST_F(ProjectChartTest, F6ShowsAndRemovesTheChartWithoutModifiers)
{
    m_Modifiers = 1; // Shift
    m_Project->UpdateProject(0.0);
    EXPECT_FALSE(m_Project->HasFramePhaseChart());

    m_Modifiers = 0;
    m_Project->UpdateProject(0.0);
    EXPECT_TRUE(m_Project->HasFramePhaseChart());
    m_F6 = false;
    m_Project->UpdateProject(0.0);
    EXPECT_TRUE(m_Project->HasFramePhaseChart()) << "only a release toggles";
    m_F6 = true;
    m_Project->UpdateProject(0.0);
    EXPECT_FALSE(m_Project->HasFramePhaseChart());

    ProjectServices().m_CheatsEnabled = [] { return false; };
    m_Project->UpdateProject(0.0);
    EXPECT_FALSE(m_Project->HasFramePhaseChart());
}

TEST_F(ProjectCheatsTest, DumpsTakeABareNameAndGoToTheFirstRootElseTheWorkingFolder)
{
    StartIn(m_A);
    char pattern[] = "/tmp/ox-dumps-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    ProjectServices().m_RootPaths = [&folder] { return std::vector<std::string>{folder.string()}; };

    test::ScopedLogCapture log;
    EXPECT_TRUE(m_Project->CreateHierarchyDump("dump.vellmap", nullptr));
    EXPECT_TRUE(std::filesystem::exists(folder / "dump.vellmap"));
    EXPECT_EQ(log.Count("Hierarchy dump saved to " + folder.string() + "/dump.vellmap"), 1u);
    for (const char* bad : {"../dump.vellmap", "a/b.vellmap", "..", ""})
        EXPECT_FALSE(m_Project->CreateHierarchyDump(bad, nullptr)) << bad;

    // Without roots: the working folder, never "/".
    ProjectServices().m_RootPaths = [] { return std::vector<std::string>{}; };
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    m_Project->CreateHierarchyDumps();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(folder / "hierarchy_dump.vellmap"));
    EXPECT_TRUE(std::filesystem::exists(folder / "structure_hierarchy_dump.vellmap"));
    std::filesystem::remove_all(folder);
}
} // namespace
} // namespace ox
