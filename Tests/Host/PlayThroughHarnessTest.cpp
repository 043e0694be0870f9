// The play driver on a tiny project written by the test: the real host loads
// it headless and the driver's pointer events reach the widget they point at.
// (Typing and keys are played through on the demo project.)

#include "HostTestSupport.h"
#include "PlayThroughDriver.h"

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Objects/Scene2D.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "Widgets/Checkbox.h"

using namespace ox;

namespace
{
// The screen decides the window: on the small one the window is smaller than
// the game area and the input mapping scales.
class PlayDriverTest : public test::HostTest, public ::testing::WithParamInterface<vec2i>
{
protected:
    // A project whose start-up map holds a check box in a 2-D scene.
    void WriteProject()
    {
        ASSERT_TRUE(test::EnsureRegistered());
        const std::string folder = (m_Root / "Game").string();
        // Hierarchies write through a file system over the game folder.
        auto config = std::make_shared<CConfig>("ox-play-driver-test-without-config-file");
        config->SetString("FileSystem.RootPaths", folder);
        SFileSystemServices services;
        services.m_Config = config;
        CFileSystem files(services);
        ASSERT_TRUE(files.Initialize(false, false));
        HierarchyServices().m_FileSystem = &files;
        struct SForget
        {
            ~SForget() { HierarchyServices().m_FileSystem = nullptr; }
        } forget;
        auto menu = CHierarchy::Create("menu");
        auto scene = menu->CreateObject("Scene", CWideScene2D::GetStaticTypeInfoRaw(), menu->GetRoot());
        const auto place = [&menu, &scene](const char* name, const CClassTypeInfo* type, vec2 at)
        {
            auto widget = std::dynamic_pointer_cast<CWidget>(menu->CreateObject(name, type, scene));
            ASSERT_TRUE(widget);
            widget->SetPosition(at);
            widget->SetWidth(200.0f);
            widget->SetHeight(40.0f);
        };
        place("chkMusic", CCheckbox::GetStaticTypeInfoRaw(), {600.0f, 500.0f});
        ASSERT_TRUE(menu->Save("menu.vellmap", folder));
        auto structure = CHierarchy::Create("structure");
        structure->CreateObject("currHier", CHierarchyBinder::GetStaticTypeInfoRaw(), structure->GetRoot());
        ASSERT_TRUE(structure->Save("structure.vellmap", folder));

        auto hierarchy = CHierarchy::Create("harness");
        auto project = std::dynamic_pointer_cast<CProject>(
            hierarchy->CreateObject("harness", CProject::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_TRUE(project);
        const auto entry = [&](const char* name, const CClassTypeInfo* type, const char* file)
        {
            auto object = hierarchy->CreateObject(name, type, project);
            EXPECT_TRUE(object->SetPropertyText("", "Filename", file));
            return object;
        };
        auto structureEntry =
            entry("Structure", CProject_StructureHierarchy::GetStaticTypeInfoRaw(), "structure.vellmap");
        auto menuEntry = entry("MainMenu", CProject_Hierarchy::GetStaticTypeInfoRaw(), "menu.vellmap");
        ASSERT_TRUE(menuEntry->SetPropertyText("", "Is Main Menu", "1"));
        ASSERT_TRUE(
            project->SetPropertyText("", "Structure Hierarchy", GuidToString(structureEntry->GetGUID())));
        ASSERT_TRUE(project->SetPropertyText("", "StartUp Hierarchy", GuidToString(menuEntry->GetGUID())));
        ASSERT_TRUE(hierarchy->Save("project_test.vellproject", folder));
        hierarchy->Finalize(1);
        menu->Finalize(1);
        structure->Finalize(1);
    }
};
} // namespace

TEST_P(PlayDriverTest, ClicksReachTheWidgetUnderThePointer)
{
    WriteProject();
    if (HasFatalFailure())
        return;
    m_Screen = GetParam();
    ASSERT_TRUE(Start(true));
    test::CPlayDriver play(*m_Application, [this](double seconds) { Advance(seconds); });
    ASSERT_TRUE(play.FramesUntil([&play] { return play.CurrentMap() == "menu"; }, 100)) << play.CurrentMap();

    auto box = std::dynamic_pointer_cast<CCheckbox>(play.Find("chkMusic"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->IsChecked());
    ASSERT_TRUE(play.Click("chkMusic")) << play.Failure();
    EXPECT_TRUE(box->IsChecked());
    // Outside its rectangle nothing changes.
    play.ClickAt(*play.WindowPixelOf(*box, {1.5f, 0.5f}));
    EXPECT_TRUE(box->IsChecked());

    EXPECT_EQ(play.TextOf("noSuchWidget"), "<none>");
    EXPECT_FALSE(play.Click("noSuchWidget"));
    EXPECT_EQ(play.Failure(), "no shown widget \"noSuchWidget\"");
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayDriverTest, ::testing::Values(vec2i{1920, 1080}, vec2i{800, 600}),
                         [](const ::testing::TestParamInfo<vec2i>& info)
                         { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });
