#include "AnimatedElements/StopMotionInfo.h"
#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Config/IConfig.h"
#include "Core/CoreServices.h"
#include "Core/ObjectLibrary.h"
#include "Core/RendererFrontEndHooks.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Input/InputServices.h"
#include "Interfaces/GfxRenderer.h"
#include "LogCapture.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "RTTI/RttiSystem.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ox;

namespace
{
class CTestHost final : public BaseHost<>
{
public:
    bool ShowAlertDialog(std::function<void(int32_t)>, const std::string& title, const std::string& message,
                         int, const std::string* buttons) override
    {
        m_Alerts.push_back(title + "|" + message + "|" + (buttons != nullptr ? buttons[0] : std::string()));
        return true;
    }
    std::vector<std::string> m_Alerts;
};

class CoreStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-start-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        std::filesystem::create_directories(m_Root / "Game");
        SDSAudioOptions audio;
        audio.m_Output = std::make_shared<NullAudioOutput>();
        audio.m_StartWorker = false;
        cDSAudioSystem::SetDefaultOptions(audio);
        m_Params.m_Host = &m_Host;
        m_Params.m_ConfigPath = (m_Root / "none").string();
        m_Params.m_RootPaths = (m_Root / "Game").string();
        m_Params.m_RendererType = "Null";
    }
    void TearDown() override
    {
        CVell::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    std::filesystem::path m_Root;
    CTestHost m_Host;
    SStartupParams m_Params;
};

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}
} // namespace

TEST_F(CoreStartupTest, StartsEveryStageAndHandsOutTheManagers)
{
    EXPECT_EQ(CVell::GetInitState() & ~kInitClasses, 0u);
    CVell* core = nullptr;
    ASSERT_NE(StartCore(core, m_Params), nullptr);
    EXPECT_EQ(core, CVell::Vell());
    EXPECT_EQ(m_Params.m_Core, core);
    EXPECT_EQ(CVell::GetInitState(), 0x7Fu);
    EXPECT_TRUE(core->GetConfig());
    EXPECT_TRUE(core->GetFileSystem());
    EXPECT_TRUE(core->GetJSONManager());
    EXPECT_TRUE(core->GetInput());
    EXPECT_TRUE(core->GetLocaleSystem());
    EXPECT_TRUE(HierarchyServices().m_LocaleHasKey);
    EXPECT_TRUE(core->GetRenderer());
    EXPECT_TRUE(core->GetAudioDevice());
    EXPECT_TRUE(core->GetTextureInformationManager());
    EXPECT_TRUE(core->GetResourceInformationManager());
    EXPECT_EQ(core->GetHost(), &m_Host);
    EXPECT_EQ(core->GetPortingManager(), core->GetPortingManager());
    EXPECT_TRUE(HierarchyServices().m_CoreExists);
    EXPECT_EQ(HierarchyServices().m_FileSystem, core->GetFileSystem().get());
    ASSERT_TRUE(InputServices().m_Input);
    EXPECT_EQ(InputServices().m_Input(), core->GetInput());

    // A second start returns the same core and creates nothing.
    test::ScopedLogCapture log;
    CVell* again = nullptr;
    EXPECT_EQ(StartCore(again, m_Params), core);
    EXPECT_EQ(log.Count("Ostra core is already initialized"), 1u);
    EXPECT_EQ(log.Count("BuildClasses"), 1u);
    EXPECT_EQ(log.Count("Ostra initialization"), 0u);
}

TEST_F(CoreStartupTest, ShutsDownInOrderAndStartsAgain)
{
    ASSERT_NE(CVell::Initialize(m_Params), nullptr);
    std::shared_ptr<IConfig> kept = CVell::Vell()->GetConfig();
    static int order = 0;
    static int first = 0, second = 0;
    order = first = second = 0;
    CVell::AddFinalizeCallback(
        []
        {
            first = ++order;
            CVell::AddFinalizeCallback([] { second = ++order; });
        });
    {
        test::ScopedLogCapture log;
        CVell::Finalize();
        const std::vector<std::string> lines = log.Messages();
        const std::vector<std::string> expected = {
            "Ostra finalization",         "Finalizing audio...",           "Finalizing renderer...",
            "Finalizing io...",           "Finalizing atlases...",         "Destroying Ostra core",
            "  List of unfreed objects:", "Ostra core destroying finished"};
        size_t previous = 0;
        for (const std::string& line : expected)
        {
            const size_t at = IndexOf(lines, line);
            ASSERT_LT(at, lines.size()) << line;
            EXPECT_GE(at, previous) << line;
            previous = at;
        }
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2); // registered while the list ran, still called
    EXPECT_EQ(CVell::GetInitState(), 0u);
    EXPECT_FALSE(HierarchyServices().m_CoreExists);
    EXPECT_FALSE(InputServices().m_Input);
    EXPECT_TRUE(kept); // a holder outside the core keeps its manager
    {
        test::ScopedLogCapture log;
        EXPECT_EQ(CVell::Vell(), nullptr);
        EXPECT_EQ(log.Count("Try to get IVell before initialization"), 1u);
        CVell::Finalize();
        EXPECT_EQ(log.Count("Ostra core is already finalized"), 1u);
        EXPECT_EQ(GetHost(), nullptr);
    }
    // The process may start again.
    ASSERT_NE(CVell::Initialize(m_Params), nullptr);
    EXPECT_EQ(CVell::GetInitState(), 0x7Fu);
}

TEST_F(CoreStartupTest, MissingPackageFailsWithNoPacks)
{
    // Packages stand beside the game folder; this one is broken.
    std::ofstream(m_Root / "Game_hires.vlq") << "not a package";
    m_Params.m_ConfigOverrides.emplace_back("FileSystem.OnlyPacks", "1");
    SetCoreLastError("");
    EXPECT_EQ(CVell::Initialize(m_Params), nullptr);
    EXPECT_EQ(GetCoreLastError(), "no_packs");
    EXPECT_EQ(m_Params.m_Core, nullptr);
    EXPECT_EQ(CVell::GetInitState() & ~kInitClasses, 0u);
    test::ScopedLogCapture log;
    EXPECT_EQ(CVell::Vell(), nullptr);
}

TEST_F(CoreStartupTest, FailingScriptClassesShowTheAlert)
{
    CRTTISystem::Get()->SetScriptClassCollector([](auto&) { return false; });
    EXPECT_EQ(CVell::Initialize(m_Params), nullptr);
    CRTTISystem::Get()->SetScriptClassCollector({});
    ASSERT_EQ(m_Host.m_Alerts.size(), 1u);
    EXPECT_EQ(m_Host.m_Alerts[0], "Ostra Initialize Error|Error during load of custom RTTI types|Ok");
    EXPECT_EQ(CVell::GetInitState() & ~kInitClasses, 0u);
}

TEST_F(CoreStartupTest, RendererFrontEndSeamAndObjectsLibraries)
{
    static int started = 0, finalized = 0;
    started = finalized = 0;
    RendererFrontEndHooks().m_Start =
        [](const std::shared_ptr<IRenderer>&, const SRendererStartParams& params)
    {
        ++started;
        return params.m_RendererCode == 0;
    };
    RendererFrontEndHooks().m_Finalize = [](const std::shared_ptr<IRenderer>&) { ++finalized; };
    class CLibrary final : public IObjectLibrary
    {
    public:
        std::string GetName() const override { return "Lib"; }
    };
    m_Params.m_ObjectsLibraryFactories = {
        [](IVell*, std::shared_ptr<IObjectLibrary>& library) { library = std::make_shared<CLibrary>(); },
        [](IVell*, std::shared_ptr<IObjectLibrary>&) {}}; // leaves it empty: registers nothing
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(core->GetObjectsLibraryCount(), 1u);
    EXPECT_FALSE(core->ReloadExternalObjectsLibraries()); // static only: all unloaded, nothing moved
    EXPECT_EQ(core->GetObjectsLibraryCount(), 0u);
    CVell::Finalize();
    EXPECT_EQ(finalized, 1);
    RendererFrontEndHooks() = SRendererFrontEndHooks();
}

TEST_F(CoreStartupTest, TheGraphicsRendererStartsOnTheCoresRendererAndIsPublished)
{
    std::ofstream(m_Root / "Game" / "walk.vellimage")
        << "<animatedimage fps=\"10\"><frame source=\"walk.png\" right=\"0.5\"/></animatedimage>";
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(HierarchyServices().m_Renderer, static_cast<IGfxRenderer*>(renderer));
    EXPECT_EQ(renderer->GetRenderSystem(), core->GetRenderer());
    EXPECT_EQ(renderer->GetRendererKind(), ERendererKind::Null);
    // Stop-motion descriptions come from the core's files.
    const std::shared_ptr<IGfxStopMotionInfo> info = renderer->CreateStopMotionInfo();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->Load("walk.vellimage"));
    ASSERT_EQ(info->GetFrames().size(), 1u);
    EXPECT_FLOAT_EQ(info->GetFrames()[0].m_Duration, 0.1f);
    EXPECT_EQ(info->GetFrames()[0].m_Rect[2], 0.5f);
    EXPECT_EQ(info->GetTextureNames(), std::vector<std::string>{"walk.png"});

    CVell::Finalize();
    EXPECT_EQ(CGfxRenderer::GetInstance(), nullptr);
    EXPECT_EQ(HierarchyServices().m_Renderer, nullptr);
}

TEST_F(CoreStartupTest, WindowSizeIsRounded)
{
    m_Params.m_WindowWidth = 1023.6f;
    m_Params.m_WindowHeight = 767.5f;
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    int32_t width = 0, height = 0;
    core->GetRequestedWindowSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_TRUE(core->GetUseAtlas()); // the core's fixed value
}

TEST_F(CoreStartupTest, WithoutHostStartsWithoutTheHostSteps)
{
    m_Params.m_Host = nullptr;
    m_Params.m_ToolMode = true;
    m_Params.m_ConfigOverrides = {{"LOCALIZE_TEST", "1"}, {"LOCALIZE_TEST_LANG", "DE, FR"}};
    m_Params.m_BundleId = "bundle.id";
    test::ScopedLogCapture log;
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(log.Count("Assertion failed: NULL != s_Host (Initialize)"), 1u);
    EXPECT_EQ(core->GetHost(), nullptr);
    EXPECT_TRUE(core->IsToolMode());
    EXPECT_TRUE(core->GetLocalizeTestSettings().m_Enabled);
    EXPECT_EQ(core->GetLocalizeTestSettings().m_Languages, (std::vector<std::string>{"de", "fr"}));
    EXPECT_EQ(CVell::GetInitState(), 0x7Fu); // the skipped steps still mark their stages
}

TEST_F(CoreStartupTest, PreReadGivesTheHostTheProjectIdentity)
{
    ASSERT_TRUE(test::EnsureRegistered());
    ASSERT_NE(CVell::Initialize(m_Params), nullptr);
    {
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("project");
        std::shared_ptr<CHierarchyObject> root = hierarchy->CreateObject("game", "CProject", nullptr);
        ASSERT_TRUE(root);
        ASSERT_TRUE(root->SetPropertyText("", "Game name", "Talvoren"));
        ASSERT_TRUE(root->SetPropertyText("", "Company name", "Maker"));
        ASSERT_TRUE(root->SetPropertyText("Rendering Options", "Use Depth Buffer", "1"));
        ASSERT_TRUE(root->SetPropertyText("Rendering Options", "Required Minimum Shader Model", "2"));
        ASSERT_TRUE(hierarchy->Save("talvoren.vellproject", (m_Root / "Game").string()));
        hierarchy->Finalize(1);
    }
    CVell::Finalize();
    ASSERT_TRUE(std::filesystem::exists(m_Root / "Game" / "talvoren.vellproject"));

    static SRendererStartParams seen;
    RendererFrontEndHooks().m_Start =
        [](const std::shared_ptr<IRenderer>&, const SRendererStartParams& params)
    {
        seen = params;
        return true;
    };
    ASSERT_NE(CVell::Initialize(m_Params), nullptr);
    RendererFrontEndHooks() = SRendererFrontEndHooks();
    EXPECT_TRUE(seen.m_DepthBuffer);
    EXPECT_EQ(seen.m_MinimumShaderModel, 2);
    EXPECT_EQ(seen.m_Host, &m_Host);
    EXPECT_EQ(m_Host.GetGameName(), "Talvoren");
    EXPECT_EQ(m_Host.GetApplicationName(), "Talvoren");
    EXPECT_EQ(m_Host.GetCompanyName(), "Maker");
    std::string startup;
    EXPECT_TRUE(CVell::Vell()->GetConfig()->GetString("STARTUP_PROJECT", startup));
    EXPECT_EQ(startup, "talvoren.vellproject");
}

TEST_F(CoreStartupTest, UnknownDeviceAndShortProjectName)
{
    m_Params.m_DeviceName = "no such device";
    test::ScopedLogCapture log;
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(log.Count("Device does not match to any known configuration."), 1u);
    EXPECT_EQ(core->GetCurrentDevice(), nullptr);
    EXPECT_EQ(core->GetCurrentPlatform(), -1);
    EXPECT_FALSE(core->LoadProject("ab.xml"));
    EXPECT_EQ(log.Count("Project file name too short ! name='ab.xml' , size=6"), 1u);
    EXPECT_FALSE(core->LoadProject("missing.vellproject")); // no root: nothing loaded
}
