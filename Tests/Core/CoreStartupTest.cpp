#include "AnimatedElements/StopMotionInfo.h"
#include "Atlas/IVellAtlasManager.h"
#include "Audio/Music/MusicManager.h"
#include "Audio/SoundManager.h"
#include "Audio/SoundServices.h"
#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Blueprints/BlueprintToolSupport.h"
#include "BuildSettings/BuildSettingsServices.h"
#include "BuildSystem/IBuildSystem.h"
#include "BuildSystem/ILoadInfo.h"
#include "Config/IConfig.h"
#include "Core/CoreServices.h"
#include "Core/CursorFactory.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/FontTable.h"
#include "Core/InGameConsole.h"
#include "Core/ObjectLibrary.h"
#include "Core/ParticleEffectDocument.h"
#include "Core/RendererFrontEndHooks.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "CoreTestSupport.h"
#include "Cursor/Cursor.h"
#include "Cursor/CursorServices.h"
#include "Cursor/ICursor.h"
#include "CursorTestSupport.h"
#include "Curves/Curve.h"
#include "Effects/EffectManager.h"
#include "EventReporter/EventReporter.h"
#include "EventReporter/EventReportingServices.h"
#include "EventReporter/IEventReporter.h"
#include "FileSystem/IFileSystem.h"
#include "GameDialogs/OptionsServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IIOManager.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Input/IInput.h"
#include "Input/IInputPositionsTransformer.h"
#include "Input/InputServices.h"
#include "Input/WidgetsInputManager.h"
#include "Interfaces/2D/IGfxText2D.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxRenderTarget.h"
#include "LogCapture.h"
#include "LowLevel/Renderer.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/RttiSystem.h"
#include "Resources/ResourceInfoManager.h"
#include "RttiTestSupport.h"
#include "Utilities/Utilities.h"
#include "JSON/IJSONManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
        test::UseSilentAudio();
        m_Params.m_Host = &m_Host;
        m_Params.m_ConfigPath = (m_Root / "none").string();
        m_Params.m_RootPaths = (m_Root / "Game").string();
        m_Params.m_RendererType = "Null";
        m_Hooks = RendererFrontEndHooks();
    }
    void TearDown() override
    {
        CVell::Finalize();
        // Tests that replace the front end's hooks get the real ones back here.
        RendererFrontEndHooks() = m_Hooks;
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    std::filesystem::path m_Root;
    CTestHost m_Host;
    SStartupParams m_Params;
    SRendererFrontEndHooks m_Hooks;
};

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// Writes a project hierarchy named gameName (with projects - 1 more projects
// below its root) as XML or in the binary form, which only the binary
// hierarchy loader reads.
void SaveProject(const std::filesystem::path& folder, const std::string& file, const std::string& gameName,
                 bool binary, int projects = 1)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("project");
    std::shared_ptr<CHierarchyObject> root = hierarchy->CreateObject("game", "CProject", nullptr);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->SetPropertyText("", "Game name", gameName));
    for (int extra = 1; extra < projects; ++extra)
        ASSERT_TRUE(hierarchy->CreateObject("second", "CProject", root));
    if (binary)
    {
        const std::shared_ptr<MemoryStream> stream = Util::CreateMemoryStream(file.c_str());
        ASSERT_TRUE(hierarchy->SaveToStream(*Util::CreateStreamWriter(stream, false)));
        std::ofstream(folder / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    }
    else
        ASSERT_TRUE(hierarchy->Save(file, folder.string()));
    hierarchy->Finalize(1);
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
    {
        test::ScopedLogCapture log;
        EXPECT_EQ(CVell::Initialize(m_Params), nullptr);
        // The managers made so far are released; the later steps only log.
        for (const char* line : {"Ostra finalization", "Finalizing audio...", "Finalizing renderer...",
                                 "Finalizing io...", "Finalizing atlases...", "Destroying Ostra core"})
            EXPECT_EQ(log.Count(line), 1u) << line;
    }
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
    EXPECT_EQ(core->GetRenderer().get(), static_cast<IGfxRenderer*>(renderer));
    EXPECT_EQ(renderer->GetRenderSystem(), core->GetRenderSystem());
    EXPECT_EQ(renderer->GetRendererKind(), ERendererKind::Null);
    // Stop-motion descriptions come from the core's files.
    const std::shared_ptr<IGfxStopMotionInfo> info = renderer->CreateStopMotionInfo();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->Load("walk.vellimage"));
    ASSERT_EQ(info->GetFrames().size(), 1u);
    EXPECT_FLOAT_EQ(info->GetFrames()[0].m_Duration, 0.1f);
    EXPECT_EQ(info->GetFrames()[0].m_Rect[2], 0.5f);
    EXPECT_EQ(info->GetTextureNames(), std::vector<std::string>{"walk.png"});

    // Only a localisation kit keeps the fonts from their baked form.
    EXPECT_FALSE(renderer->IsDebugFlagSet(0x8000));

    CVell::Finalize();
    EXPECT_EQ(CGfxRenderer::GetInstance(), nullptr);
    EXPECT_EQ(HierarchyServices().m_Renderer, nullptr);

    SRendererStartParams locKit;
    locKit.m_LocKit = true;
    const std::shared_ptr<IRenderer> lowLevel =
        cRendererFactory::CreateRenderer(eRendererType::RT_NULL, eShaderModel::SM_2_0);
    ASSERT_TRUE(lowLevel && RendererFrontEndHooks().m_Start(lowLevel, locKit));
    ASSERT_NE(CGfxRenderer::GetInstance(), nullptr);
    EXPECT_TRUE(CGfxRenderer::GetInstance()->IsDebugFlagSet(0x8000));
    CGfxRenderer::GetInstance()->ClearDebugFlags(0x8000);
    RendererFrontEndHooks().m_Finalize(lowLevel);
    EXPECT_EQ(CGfxRenderer::GetInstance(), nullptr);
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

namespace
{
class CCountingConsole final : public IInGameConsole
{
public:
    void Shutdown() override { ++m_Shutdowns; }
    int m_Shutdowns = 0;
};
} // namespace

TEST_F(CoreStartupTest, HoldsEveryManagerAndReleasesThemAtShutDown)
{
    CursorFactory() = [] { return std::make_shared<CCursor>(); };
    CCountingConsole console;
    IInGameConsole::Set(&console);
    m_Host.SetGameName("Talvoren");
    m_Host.SetCompanyName("Maker");
    test::ScopedLogCapture log;
    CVell* core = CVell::Initialize(m_Params);
    CursorFactory() = {};
    ASSERT_NE(core, nullptr);

    EXPECT_EQ(core->GetIOManager(), GetIOManagerInstance());
    EXPECT_TRUE(core->GetLoadInfo(false));
    EXPECT_FALSE(core->GetLoadInfo(true)); // the game folder has no load information
    EXPECT_TRUE(std::dynamic_pointer_cast<CCursor>(core->GetCursor()));
    EXPECT_TRUE(core->GetCurveManager());
    EXPECT_EQ(log.Count("Curves loading started"), 1u);
    EXPECT_TRUE(core->GetAtlasManager());
    EXPECT_TRUE(core->GetEventReporter());
    EXPECT_TRUE(CEffectManager::GetInstance());
    EXPECT_TRUE(BlueprintToolSupport::IsSetUp());
    EXPECT_FALSE(BlueprintToolSupport::IsToolMode());
    ASSERT_TRUE(core->GetSoundManager());
    EXPECT_EQ(core->GetSoundManager(), CSoundManager::GetInstance());
    EXPECT_FALSE(core->GetSoundManager()->AreSoundsDisabled());
    ASSERT_TRUE(core->GetMusicManager());
    EXPECT_FALSE(core->GetMusicManager()->IsMusicDisabled());
    const std::shared_ptr<CProfileManager> profiles = core->GetProfileManager();
    ASSERT_TRUE(profiles);
    EXPECT_TRUE(profiles->IsInitialized());
    EXPECT_EQ(profiles->GetGameName(), "Talvoren"); // read back from the host
    EXPECT_EQ(profiles->GetCompanyName(), "Maker");
    {
        // A content's started mark and played time land in the active profile.
        const SProjectServices& project = ProjectServices();
        ASSERT_TRUE(project.m_IsContentStarted && project.m_MarkContentStarted &&
                    project.m_SetContentPlayedTime && project.m_WaitForIOIdle);
        EXPECT_FALSE(project.m_IsContentStarted("Content_SE")) << "no active profile";
        const std::shared_ptr<CProfile> ann = profiles->CreateProfile("Ann", false);
        ASSERT_TRUE(ann);
        profiles->SetCurrentProfile(ann);
        project.m_MarkContentStarted("Content_SE");
        project.m_SetContentPlayedTime("Content_SE", 90500);
        EXPECT_TRUE(ann->IsContentStarted("Content_SE"));
        EXPECT_TRUE(project.m_IsContentStarted("Content_SE"));
        EXPECT_FALSE(project.m_IsContentStarted("Content_CE"));
        EXPECT_EQ(ann->GetPlayTime("Content_SE"), 90500u);
        project.m_WaitForIOIdle(); // the idle IO manager answers at once
    }
    EXPECT_TRUE(HierarchyServices().m_PlaySoundByName);
    EXPECT_TRUE(HierarchyServices().m_PlaySoundByName("no such sound", false).expired());
    EXPECT_EQ(SoundServices().m_FileSystem, core->GetFileSystem().get());
    EXPECT_EQ(InputServices().m_Cursor ? InputServices().m_Cursor() : nullptr, core->GetCursor());
    EXPECT_FALSE(BuildSettingsServices().m_DevicePresets.empty());
    ASSERT_TRUE(InputServices().m_NotifyFirstInput);
    InputServices().m_NotifyFirstInput(); // reaches the event reporter

    const std::weak_ptr<IIOManager> io = core->GetIOManager();
    const std::weak_ptr<ICursor> cursor = core->GetCursor();
    const std::weak_ptr<CCurveManager> curves = core->GetCurveManager();
    const std::weak_ptr<IVellAtlasManager> atlas = core->GetAtlasManager();
    const std::weak_ptr<CSoundManager> sounds = core->GetSoundManager();
    const std::weak_ptr<ILoadInfo> loadInfo = core->GetLoadInfo(false);
    const std::weak_ptr<IEventReporter> reporter = core->GetEventReporter();
    const std::weak_ptr<IJSONManager> json = core->GetJSONManager();
    CVell::Finalize();
    EXPECT_EQ(console.m_Shutdowns, 1);
    for (bool expired : {io.expired(), cursor.expired(), curves.expired(), atlas.expired(), sounds.expired(),
                         loadInfo.expired()})
        EXPECT_TRUE(expired);
    EXPECT_FALSE(CSoundManager::GetInstance());
    EXPECT_FALSE(CMusicManager::GetInstance());
    EXPECT_FALSE(CProfileManager::GetInstance());
    EXPECT_FALSE(CEffectManager::GetInstance());
    EXPECT_FALSE(BlueprintToolSupport::IsSetUp());
    EXPECT_FALSE(HierarchyServices().m_PlaySoundByName);
    EXPECT_EQ(SoundServices().m_FileSystem, nullptr);
    // The JSON manager and the event reporter live until the process ends.
    EXPECT_FALSE(reporter.expired());
    EXPECT_FALSE(json.expired());

    CVell::Finalize(); // no core: the console is still asked to shut down
    EXPECT_EQ(console.m_Shutdowns, 2);
    IInGameConsole::Set(nullptr);
}

TEST_F(CoreStartupTest, TheCursorOutlivesInputAndTheOtherManagers)
{
    struct SSeenAtCursorDeath
    {
        std::weak_ptr<IInput> m_Input;
        std::weak_ptr<CResourceInformationManager> m_Resources;
        bool m_Died = false;
        bool m_InputGone = false;
        bool m_ResourcesGone = false;
    };
    const auto seen = std::make_shared<SSeenAtCursorDeath>();
    CursorFactory() = [seen]
    {
        return std::shared_ptr<ICursor>(new CCursor(),
                                        [seen](ICursor* cursor)
                                        {
                                            seen->m_Died = true;
                                            seen->m_InputGone = seen->m_Input.expired();
                                            seen->m_ResourcesGone = seen->m_Resources.expired();
                                            delete cursor;
                                        });
    };
    CVell* core = CVell::Initialize(m_Params);
    CursorFactory() = {};
    ASSERT_NE(core, nullptr);
    seen->m_Input = core->GetInput();
    seen->m_Resources = core->GetResourceInformationManager();
    ASSERT_FALSE(seen->m_Input.expired());
    CVell::Finalize();
    EXPECT_TRUE(seen->m_Died);
    EXPECT_TRUE(seen->m_InputGone);
    EXPECT_TRUE(seen->m_ResourcesGone);
}

TEST_F(CoreStartupTest, MakesTheCursorWithItsServicesAndInstallsTheWidgetInputHooks)
{
    // The host gives the platform cursor; the core makes the cursor itself.
    auto platform = std::make_shared<test::CRecordingCursorImpl>();
    CursorServices().m_CreatePlatformImpl = [platform] { return platform; };
    CursorServices().m_ShowSimulatorHand = [] {};
    // A 5 x 4 picture.
    std::filesystem::copy_file(std::filesystem::path(OX_CURSOR_TEST_DATA) / "pointer.png",
                               m_Root / "Game" / "pointer.png");
    ClearDebugFlags(~0u);

    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    const auto* cursor = dynamic_cast<CCursor*>(core->GetCursor().get());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetImplementation(), platform);
    EXPECT_TRUE(CursorFactory());

    const SCursorServices& services = CursorServices();
    ASSERT_TRUE(services.m_FileSystem && services.m_Cursor && services.m_CreateImageParser);
    EXPECT_EQ(services.m_FileSystem(), core->GetFileSystem());
    EXPECT_EQ(services.m_Cursor(), core->GetCursor());
    EXPECT_TRUE(services.m_CreateImageParser());
    ASSERT_TRUE(services.m_JsonString);
    EXPECT_EQ(services.m_JsonString("streaming"), "");
    ASSERT_TRUE(services.m_AtlasHasTexture);
    EXPECT_FALSE(services.m_AtlasHasTexture("pointer.png"));
    int32_t width = 0, height = 0;
    ASSERT_TRUE(services.m_TextureSize);
    EXPECT_TRUE(services.m_TextureSize("pointer.png", width, height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
    EXPECT_FALSE(services.m_TextureSize("missing.png", width, height));
    EXPECT_FALSE(services.m_NoPlatformCursor);
    ASSERT_TRUE(services.m_UseSimulatorCursor);
    EXPECT_FALSE(services.m_UseSimulatorCursor()); // the "windows" device, no emulation
    core->GetInput()->SetEmulationMode(kEmulateTouch | kEmulationPolicyEmulatedOnly);
    EXPECT_TRUE(services.m_UseSimulatorCursor());
    core->GetInput()->SetEmulationMode(0);
    // The cursor object stands on the pointer in game coordinates: the
    // transformer's offset plus the pointer over its scale.
    IInputPositionsTransformer& transformer = core->GetInput()->GetPositionsTransformer();
    transformer.SetOffset(vec2{10.0f, 20.0f});
    transformer.SetScale(vec2{2.0f, 4.0f});
    const vec2 mouse = core->GetInput()->GetPointerPosition();
    vec2 pointer{-1.0f, -1.0f};
    ASSERT_TRUE(services.m_PointerPosition);
    EXPECT_TRUE(services.m_PointerPosition(pointer));
    EXPECT_EQ(pointer, (vec2{10.0f + mouse.x / 2.0f, 20.0f + mouse.y / 4.0f}));
    ASSERT_TRUE(services.m_SetOverlaySource && services.m_SetOverlayOffset);
    services.m_SetOverlayOffset(vec2{3.0f, 4.0f});
    services.m_SetOverlaySource(nullptr);

    ASSERT_TRUE(InputServices().m_HasDebugFlags);
    EXPECT_FALSE(InputServices().m_HasDebugFlags(5));
    SetDebugFlags(5);
    EXPECT_TRUE(InputServices().m_HasDebugFlags(5));
    ClearDebugFlags(5);
    // The input overlay's lines join the renderer's debug column.
    ASSERT_TRUE(InputServices().m_PrintDebugText);
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    ASSERT_NE(renderer, nullptr);
    const uint32_t used = renderer->GetDebugTextsUsed();
    InputServices().m_PrintDebugText("input line", color{1, 1, 1, 1}, 1.0f);
    ASSERT_EQ(renderer->GetDebugTextsUsed(), used + 1);
    EXPECT_EQ(renderer->GetDebugTexts().at(used).m_Text->GetText(), "input line");
    EXPECT_EQ(renderer->GetDebugTexts().at(used).x, SGfxDebugText::AUTO);

    // The widget input hooks are the input object's manager's.
    ASSERT_TRUE(std::dynamic_pointer_cast<CWidgetsInputManager>(core->GetInput()->GetWidgetsInputManager()));
    const SHierarchyServices& hierarchy = HierarchyServices();
    EXPECT_TRUE(hierarchy.m_ActiveWidgetFilter && hierarchy.m_ForgetInputObject &&
                hierarchy.m_PointerBlocked);

    const std::weak_ptr<ICursor> weakCursor = core->GetCursor();
    CVell::Finalize();
    EXPECT_TRUE(weakCursor.expired());
    EXPECT_FALSE(CursorFactory());
    EXPECT_FALSE(hierarchy.m_ActiveWidgetFilter || hierarchy.m_ForgetInputObject ||
                 hierarchy.m_PointerBlocked);
    EXPECT_FALSE(services.m_FileSystem || services.m_Cursor || services.m_JsonString ||
                 services.m_TextureSize || services.m_AtlasHasTexture || services.m_UseSimulatorCursor ||
                 services.m_SetOverlaySource || services.m_SetOverlayOffset || services.m_PointerPosition ||
                 services.m_CreateImageParser);
    EXPECT_FALSE(InputServices().m_HasDebugFlags || InputServices().m_PrintDebugText);
    EXPECT_TRUE(services.m_CreatePlatformImpl && services.m_ShowSimulatorHand); // still the host's

    // Without a platform cursor the cursor has no implementation; a host's
    // own cursor factory is used and kept.
    m_Params.m_NoPlatformCursor = true;
    int made = 0;
    CursorFactory() = [&made]
    {
        ++made;
        return std::make_shared<CCursor>();
    };
    core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(CursorServices().m_NoPlatformCursor);
    const auto* bare = dynamic_cast<CCursor*>(core->GetCursor().get());
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->GetImplementation());
    CVell::Finalize();
    EXPECT_TRUE(CursorFactory());
    CursorFactory() = {};
    CursorServices() = {};
}

TEST_F(CoreStartupTest, ConfigurationFileAndRecordCases)
{
    struct Case
    {
        const char* file; // options of the configuration file
        std::vector<std::pair<std::string, std::string>> overrides;
        bool useAtlas, soundsDisabled, musicDisabled;
    };
    const Case cases[] = {
        // The core's fixed values come after the file.
        {R"(<OPTION NAME="UseAtlas">0</OPTION>)", {}, true, false, false},
        {"", {{"NO_SOUND", "2"}, {"NO_MUSIC", "2"}}, true, false, false}, // only exactly 1 mutes
        {"", {{"NO_SOUND", "1"}}, true, true, false},
        {"", {{"NO_MUSIC", "1"}}, true, false, true},
        {"", {{"UseAtlas", "0"}}, false, false, false},
    };
    for (const Case& c : cases)
    {
        std::ofstream(m_Root / "game.vell") << "<CONFIG>" << c.file << "</CONFIG>";
        m_Params.m_ConfigPath = (m_Root / "game").string();
        m_Params.m_ConfigOverrides = c.overrides;
        CVell* core = CVell::Initialize(m_Params);
        ASSERT_NE(core, nullptr) << c.file;
        EXPECT_EQ(core->GetUseAtlas(), c.useAtlas) << c.file;
        EXPECT_EQ(core->GetSoundManager()->AreSoundsDisabled(), c.soundsDisabled);
        EXPECT_EQ(core->GetMusicManager()->IsMusicDisabled(), c.musicDisabled);
        CVell::Finalize();
    }
}

TEST_F(CoreStartupTest, StartupProjectAndItsBinaryForm)
{
    ASSERT_TRUE(test::EnsureRegistered());
    ASSERT_NE(CVell::Initialize(m_Params), nullptr);
    const auto save = [&](const std::string& file, const std::string& gameName)
    { SaveProject(m_Root / "Game", file, gameName, file.ends_with(".vellbinproj")); };
    save("talvoren.vellproject", "Text form");
    CVell::Finalize();

    // An empty "STARTUP_PROJECT" counts as missing: the file system's project
    // file is used and written back.
    std::ofstream(m_Root / "game.vell") << R"(<CONFIG><OPTION NAME="STARTUP_PROJECT"></OPTION></CONFIG>)";
    m_Params.m_ConfigPath = (m_Root / "game").string();
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    std::string startup;
    EXPECT_TRUE(core->GetConfig()->GetString("STARTUP_PROJECT", startup));
    EXPECT_EQ(startup, "talvoren.vellproject");
    EXPECT_EQ(m_Host.GetGameName(), "Text form");
    save("talvoren.vellbinproj", "Binary form");
    CVell::Finalize();

    // The binary form beside the named project is what the pre-read reads.
    // With a project the build system offers the default build to simulate.
    m_Params.m_ConfigOverrides = {{"STARTUP_PROJECT", "talvoren.vellproject"}};
    m_Params.m_SimulatedBuild = "default";
    test::ScopedLogCapture log;
    core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(m_Host.GetGameName(), "Binary form");
    EXPECT_EQ(log.Count("Simulation of build default enabled"), 1u);
    EXPECT_EQ(core->GetSimulatedBuild(), "default");
    EXPECT_TRUE(core->GetLoadInfo(true));
    EXPECT_FALSE(core->IsHighResolution()); // "windows" is not an HD preset

    // The build supports HD presets: an HD device takes its resolution class
    // from its name, unless the player switched high resolution off.
    m_Params.m_DeviceName = "windows_1080p";
    for (bool hd : {true, false})
    {
        CVell::Finalize();
        CProfileManager::CreateInstance();
        CProfileManager::GetInstance()->SetHDEnabled(hd);
        core = CVell::Initialize(m_Params);
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->GetResolutionClass(), hd ? 1080 : 0);
        // The options see an HD build on an HD device; the running game uses
        // HD as the preference stood at start-up.
        EXPECT_TRUE(IsHDSupported());
        EXPECT_EQ(core->IsHDActive(), hd);
        EXPECT_EQ(OptionsServices().m_CurrentHDState(), hd);
    }
}

TEST_F(CoreStartupTest, TranslationTestSimulationAndToolMode)
{
    std::string language;
    {
        CVell* core = CVell::Initialize(m_Params);
        ASSERT_NE(core, nullptr);
        language = core->GetCurrentLanguage();
        CVell::Finalize();
    }
    ASSERT_FALSE(language.empty());
    m_Host.SetGameName("Talvoren");
    m_Params.m_ToolMode = true;
    m_Params.m_SimulatedBuild = "Nightly";
    m_Params.m_ConfigOverrides = {{"TRANSLATION_AB_TEST", language}};
    {
        test::ScopedLogCapture log;
        CVell* core = CVell::Initialize(m_Params);
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(log.Count("Translation Test set to: " + language), 1u);
        EXPECT_EQ(log.Count("Translation Test: Language " + language + " already set"), 1u);
        EXPECT_EQ(log.Count("Simulation of build Nightly failed"), 1u);
        EXPECT_TRUE(core->GetSimulatedBuild().empty());
        EXPECT_TRUE(BlueprintToolSupport::IsToolMode());
        // Tool mode: profiles exist but are not given the game identity, and
        // the file map is not refreshed for 10 s.
        ASSERT_TRUE(core->GetProfileManager());
        EXPECT_FALSE(core->GetProfileManager()->IsInitialized());
        EXPECT_TRUE(core->GetProfileManager()->GetGameName().empty());
        EXPECT_GE(core->GetFileSystem()->GetNextRefreshTime() - Util::GetTimeMilliseconds(), 9000u);
        CVell::Finalize();
    }
    m_Params.m_ConfigOverrides = {{"TRANSLATION_AB_TEST", "xx"}};
    test::ScopedLogCapture log;
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(log.Count("Translation Test: Language xx not found in build!"), 1u);
    EXPECT_EQ(core->GetCurrentLanguage(), language);
}

TEST_F(CoreStartupTest, DestructorListsUnfreedObjects)
{
    ASSERT_NE(CVell::Initialize(m_Params), nullptr);
    CVell::GetLiveObjectTable()["CSprite"] = 2;
    CVell::GetLiveObjectTable()["CActor"] = 0;
    CVell::GetLiveObjectTable()["CAnimation"] = -1;
    test::ScopedLogCapture log;
    CVell::Finalize();
    const std::vector<std::string> lines = log.Messages();
    const size_t header = IndexOf(lines, "  List of unfreed objects:");
    const size_t animation = IndexOf(lines, "    CAnimation\t -1 objects was not freed");
    const size_t sprite = IndexOf(lines, "    CSprite\t 2 objects was not freed");
    const size_t finished = IndexOf(lines, "Ostra core destroying finished");
    ASSERT_LT(finished, lines.size());
    EXPECT_LT(header, animation); // in name order, after the header
    EXPECT_LT(animation, sprite);
    EXPECT_LT(sprite, finished);
    EXPECT_EQ(log.Count("    CActor\t 0 objects was not freed"), 0u);
    EXPECT_TRUE(CVell::GetLiveObjectTable().empty());
}

TEST_F(CoreStartupTest, ForwardsToTheRegistryClassesUrlsAndEffects)
{
    ASSERT_TRUE(test::EnsureRegistered());
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->FindClassTypeInfo("CProject"));
    EXPECT_FALSE(core->FindClassTypeInfo("CNoSuchClass"));
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(core->HandleUrl("https://example.org"));
        EXPECT_EQ(log.Count("HandleUrl: URL was not handled."), 1u);
    }

    std::shared_ptr<CHierarchy> effect =
        ParticleEffect::Create((m_Root / "Game").string(), "fire.vell_effect", 1);
    ASSERT_TRUE(effect && effect->GetRoot());
    const VELL_GUID guid = effect->GetRoot()->GetGUID();
    EXPECT_EQ(core->FindObject(guid), effect->GetRoot());
    core->ReserveGuid(guid);
    EXPECT_FALSE(core->FindObject(guid));
    EXPECT_TRUE(core->IsGuidRegistered(guid));
    effect->Finalize(1);
    core->GetFileSystem()->RefreshMap();

    // The build system lives while someone holds it; then a new one is made.
    std::weak_ptr<IBuildSystem> firstBuildSystem;
    {
        const std::shared_ptr<IBuildSystem> held = core->GetBuildSystem();
        ASSERT_TRUE(held);
        EXPECT_EQ(core->GetBuildSystem(), held);
        firstBuildSystem = held;
    }
    EXPECT_TRUE(firstBuildSystem.expired());
    EXPECT_TRUE(core->GetBuildSystem());

    EXPECT_TRUE(core->CreateXMLNode());
    EXPECT_FALSE(core->LoadXMLNode(nullptr));
    EXPECT_FALSE(core->CreateXMLSaxReader(nullptr));
    EXPECT_TRUE(core->CreateDropDownList(5));
    EXPECT_FALSE(core->CreateDropDownList(1)); // no value list for that type
    EXPECT_TRUE(core->CreateSchemaSelection());
    EXPECT_TRUE(core->CreateImageParser());

    EXPECT_FALSE(core->LoadSoundDefinitions("voices/hello.SND", 0, 0)); // the extension is case-sensitive
    EXPECT_FALSE(core->LoadSoundDefinitions("voices.snd/hello", 0, 0));
    EXPECT_TRUE(core->LoadSoundDefinitions("voices/hello.snd", 0, 0));

    EXPECT_FALSE(core->LoadParticleEffect("", 0, false));
    EXPECT_FALSE(core->LoadParticleEffect("missing.vell_effect", 0, false));
    std::shared_ptr<CHierarchy> loaded = core->LoadParticleEffect("fire.vell_effect", 0, false);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->GetRoot());
}

TEST_F(CoreStartupTest, RendererServicesGoThroughTheGraphicsRenderer)
{
    // A 6 x 4 RGBA PNG.
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xAD,
        0x04, 0x4E, 0x43, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
        0xCF, 0xC0, 0xF0, 0x1F, 0x1B, 0x66, 0xA0, 0x9E, 0x04, 0x00, 0x57, 0x8B, 0x2F, 0xD1, 0x6A,
        0xDA, 0xF2, 0x87, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    std::ofstream(m_Root / "Game" / "tile.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPng), sizeof(kPng));
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    ASSERT_NE(renderer, nullptr);

    int32_t width = -1, height = -1;
    EXPECT_TRUE(core->GetTextureSize("tile.png", width, height));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    EXPECT_FALSE(core->GetTextureSize("missing.png", width, height));
    EXPECT_FALSE(core->GetFont("NoSuchFont"));

    // The hierarchies' frame draws through the graphics renderer.
    ASSERT_TRUE(HierarchyServices().m_RenderFrame);
    SGfxRenderPass pass;
    pass.Scenes.push_back(renderer->CreateScene2D());
    pass.Tag = 7;
    ASSERT_TRUE(renderer->AddRenderPass(pass));
    HierarchyServices().m_RenderFrame();
    EXPECT_EQ(renderer->RemoveRenderPasses(8), 0u); // none left to draw

    const std::shared_ptr<IGfxRenderWindow> window = core->CreateRenderWindow(nullptr);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsValid());
    core->FreeRendererResources();

    CVell::Finalize();
    EXPECT_EQ(window.use_count(), 1); // the core let its window go
    EXPECT_FALSE(HierarchyServices().m_RenderFrame);
}

TEST_F(CoreStartupTest, RendererServicesWithoutARendererAnswerEmpty)
{
    RendererFrontEndHooks().m_Start = [](const std::shared_ptr<IRenderer>&, const SRendererStartParams&)
    { return false; };
    CVell* core = CVell::Initialize(m_Params);
    RendererFrontEndHooks() = SRendererFrontEndHooks();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(CVell::GetInitState() & kInitRenderer, 0u);
    EXPECT_FALSE(core->GetRenderer());
    EXPECT_FALSE(core->GetRenderSystem());
    int32_t width = 7, height = 7;
    EXPECT_FALSE(core->GetTextureSize("tile.png", width, height));
    EXPECT_FALSE(core->GetFont("Arial"));
    EXPECT_FALSE(core->CreateRenderWindow(nullptr));
    core->FreeRendererResources();
    ASSERT_TRUE(SoundServices().m_AddDebugText);
    SoundServices().m_AddDebugText("PLAYING SOUNDS:", {1, 1, 1, 1}, 1.0f); // goes nowhere
}

TEST_F(CoreStartupTest, ABackEndMissingFromTheBuildStartsTheNullRenderer)
{
    // The GL back end is not registered in this test program.
    m_Params.m_RendererType = "OpenGL";
    test::ScopedLogCapture log;
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    EXPECT_NE(CVell::GetInitState() & kInitRenderer, 0u);
    ASSERT_TRUE(core->GetRenderer());
    ASSERT_TRUE(core->GetRenderSystem());
    EXPECT_EQ(log.Count("Renderer 2 is not available; the null renderer runs instead"), 1u);

    // A switch replaces the low-level renderer; the core answers the new one.
    const std::shared_ptr<IRenderer> before = core->GetRenderSystem();
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->SwitchRenderer(ERendererKind::Null));
    EXPECT_NE(core->GetRenderSystem(), before);
    EXPECT_EQ(core->GetRenderSystem(), renderer->GetRenderSystem());
}

TEST_F(CoreStartupTest, SoundServicesGatherThroughTheCoreAndPrintOnTheRenderer)
{
    std::ofstream(m_Root / "Game" / "pair.snd")
        << R"(<R><CSample><CSampleFile FileName="a.wav"/><CSampleFile FileName="b.ogg"/></CSample></R>)";
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(core->GetSoundManager());
    const SSoundServices& sound = SoundServices();
    ASSERT_TRUE(sound.m_GatherSoundFiles);
    std::vector<std::string> names{"kept"};
    EXPECT_TRUE(core->LoadSoundDefinitions("pair.snd", 1, 2));
    EXPECT_TRUE(core->GetSoundManager()->FindSound("pair.snd"));      // read into the manager
    EXPECT_FALSE(sound.m_GatherSoundFiles("pair.SND", names, false)); // extension compared exactly
    EXPECT_FALSE(sound.m_GatherSoundFiles("a.wav", names, false));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    EXPECT_TRUE(sound.m_GatherSoundFiles("pair.snd", names, false));
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "a.wav", "b.ogg"}));

    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(sound.m_AddDebugText);
    const uint32_t used = renderer->GetDebugTextsUsed();
    sound.m_AddDebugText("PLAYING SOUNDS:", {1, 1, 1, 1}, 1.0f);
    EXPECT_EQ(renderer->GetDebugTextsUsed(), used + 1);
    CVell::Finalize();
    EXPECT_FALSE(SoundServices().m_GatherSoundFiles);
}

TEST_F(CoreStartupTest, ALocalisationKitBuildTurnsOnTheRenderersFlag)
{
    const SRendererFrontEndHooks& hooks = RendererFrontEndHooks();
    ASSERT_TRUE(hooks.m_Start && hooks.m_Finalize);
    for (const bool locKit : {false, true})
    {
        const std::shared_ptr<IRenderer> low =
            cRendererFactory::CreateRenderer(eRendererType::RT_NULL, eShaderModel::SM_2_0);
        ASSERT_TRUE(low);
        SRendererStartParams params;
        params.m_LocKit = locKit;
        ASSERT_TRUE(hooks.m_Start(low, params));
        ASSERT_NE(CGfxRenderer::GetInstance(), nullptr);
        EXPECT_EQ(CGfxRenderer::GetInstance()->IsDebugFlagSet(0x8000), locKit);
        CGfxRenderer::GetInstance()->ClearDebugFlags(0x8000);
        hooks.m_Finalize(low);
    }
}

TEST_F(CoreStartupTest, LoadProjectPrefersTheBinaryFormAndTellsTheReporter)
{
    ASSERT_TRUE(test::EnsureRegistered());
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    const auto save = [&](const std::string& file, const std::string& gameName, bool binary, int projects)
    { SaveProject(m_Root / "Game", file, gameName, binary, projects); };
    save("talvoren.vellproject", "Text form", false, 1);
    save("talvoren.vellbinproj", "Binary form", true, 1);
    save("twice.vellproject", "Two projects", false, 2);
    save("7chars!", "Seven", false, 1);
    save("binproj", "Only binary", true, 1);
    core->GetFileSystem()->RefreshMap();
    const auto reporter = std::dynamic_pointer_cast<CEventReporter>(core->GetEventReporter());
    ASSERT_TRUE(reporter);
    struct CTracking final : IEventTrackingProvider
    {
        std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return {}; }
    };
    const auto tracking = std::make_shared<CTracking>();
    EventReportingServices().m_FeaturePack = [tracking] { return tracking; };

    test::ScopedLogCapture log;
    reporter->ReportGameEvent("before");
    EXPECT_EQ(log.Count("Empty Project!"), 1u);
    const std::shared_ptr<CHierarchyObject> project = core->LoadProject("talvoren.vellproject", 0, true);
    ASSERT_TRUE(project);
    EXPECT_EQ(std::dynamic_pointer_cast<CProject>(project)->GetGameName(), "Binary form");
    EXPECT_EQ(project->GetName(), "talvoren"); // named as the text form would be
    reporter->ReportGameEvent("after");
    EXPECT_EQ(log.Count("Empty Project!"), 1u); // the reporter now has the project

    // A name of seven bytes looks for "binproj" itself.
    const std::shared_ptr<CHierarchyObject> seven = core->LoadProject("7chars!");
    ASSERT_TRUE(seven);
    EXPECT_EQ(std::dynamic_pointer_cast<CProject>(seven)->GetGameName(), "Only binary");
    EXPECT_FALSE(core->GetFileSystem()->FileExists("twice.vellbinproj"));
    EXPECT_FALSE(core->LoadProject("twice.vellproject"));
    EXPECT_EQ(log.Count("Project loading error. More than one CProject object in project hierarchy."), 1u);
}

TEST_F(CoreStartupTest, LoadedProjectKeepsItsHierarchyUntilClosedOrShutDown)
{
    ASSERT_TRUE(test::EnsureRegistered());
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    SaveProject(m_Root / "Game", "first.vellproject", "First", false);
    SaveProject(m_Root / "Game", "second.vellproject", "Second", false);
    core->GetFileSystem()->RefreshMap();

    std::weak_ptr<CHierarchy> first;
    {
        const std::shared_ptr<CHierarchyObject> project = core->LoadProject("first.vellproject", 5, false);
        ASSERT_TRUE(project);
        const std::shared_ptr<CHierarchy> hierarchy = project->GetHierarchy();
        ASSERT_TRUE(hierarchy);
        EXPECT_EQ(hierarchy->GetRoot(), project);
        EXPECT_EQ(hierarchy->GetLoadFlags(), 5u);
        first = hierarchy;
    }
    // Nobody but the core holds the hierarchy now.
    ASSERT_FALSE(first.expired());
    const auto kept = std::dynamic_pointer_cast<CProject>(first.lock()->GetRoot());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetGameName(), "First");
    EXPECT_EQ(kept->GetName(), "first"); // a root is named after its hierarchy

    // Closing the project finalises its hierarchy; the core lets it go then.
    first.lock()->Finalize(3);
    std::weak_ptr<CHierarchy> second = core->LoadProject("second.vellproject")->GetHierarchy();
    EXPECT_TRUE(first.expired());
    ASSERT_FALSE(second.expired());

    // A project still open at shut-down is released with the core.
    CVell::Finalize();
    EXPECT_TRUE(second.expired());
}

TEST_F(CoreStartupTest, DpiAndPlatformQueriesFollowTheCurrentPreset)
{
    struct SCase
    {
        const char* m_Device;
        int32_t m_Overridden;
        float m_Dpi;
        int32_t m_Platform;
        bool m_Desktop, m_Mobile, m_Console, m_TV;
    };
    const SCase cases[] = {
        {"iphone", 1, 163.0f, 2, false, true, false, false},
        {"no such device", 1, 96.0f, -1, false, false, false, false}, // no preset
        {"linux", 0, 96.0f, 8, false, false, false, false},           // the input source's answer
        {"uwp_desktop_1080p", 1, 149.0f, 13, false, true, false, false},
        {"windows_1080p", 0, 96.0f, 0, true, false, false, false},
        {"orbis_1080p", 1, 96.0f, 12, false, false, true, false},
        {"android_tv_2160p", 1, 200.0f, 11, false, false, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Device);
        m_Params.m_DeviceName = c.m_Device;
        m_Params.m_DeviceOverridden = c.m_Overridden;
        CVell* core = CVell::Initialize(m_Params);
        ASSERT_NE(core, nullptr);
        EXPECT_FLOAT_EQ(core->GetDPI(), c.m_Dpi);
        EXPECT_TRUE(IsPlatform(c.m_Platform));
        EXPECT_EQ(IsDesktopPlatform(), c.m_Desktop);
        EXPECT_EQ(IsMobilePlatform(), c.m_Mobile);
        EXPECT_EQ(IsConsolePlatform(), c.m_Console);
        EXPECT_EQ(IsTVPlatform(), c.m_TV);
        CVell::Finalize();
    }

    // An unreadable "DPI" of an overridden preset reads 0, not 96.
    m_Params.m_DeviceName = "iphone";
    m_Params.m_DeviceOverridden = 1;
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    const std::string kept = core->GetCurrentDevice()->GetProperty("DPI");
    core->GetCurrentDevice()->SetProperty("DPI", "dense");
    EXPECT_FLOAT_EQ(core->GetDPI(), 0.0f);
    core->GetCurrentDevice()->SetProperty("DPI", kept.c_str());
}

TEST_F(CoreStartupTest, ParticleDocumentsThroughTheCore)
{
    ASSERT_TRUE(test::EnsureRegistered());
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    const std::string folder = (m_Root / "Game").string();

    // No folder: a hierarchy without a root, and no file.
    std::shared_ptr<CHierarchy> bare = core->CreateParticleEffect("", "smoke.vell_effect", 1);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->HasRoot());
    EXPECT_FALSE(std::filesystem::exists(m_Root / "Game" / "smoke.vell_effect"));
    bare->Finalize(1);

    std::shared_ptr<CHierarchy> effect = core->CreateParticleEffect(folder, "spark.vell_effect", 1);
    ASSERT_TRUE(effect && effect->GetRoot());
    EXPECT_EQ(effect->GetRoot()->GetName(), "spark");
    EXPECT_TRUE(std::filesystem::exists(m_Root / "Game" / "spark.vell_effect"));

    // The stream forms round-trip: the XML length, then the XML text.
    const std::shared_ptr<MemoryStream> stream = Util::CreateMemoryStream("copy.vell_effect");
    core->SaveParticleEffectToStream(effect, Util::CreateStreamWriter(stream, false));
    ASSERT_GT(stream->GetSize(), 4u);
    uint32_t xmlLength = 0;
    std::memcpy(&xmlLength, stream->GetData(), 4);
    EXPECT_EQ(xmlLength, stream->GetSize() - 4u);
    effect->Finalize(1);
    stream->Seek(0, STREAM_SEEK_BEGIN);
    std::shared_ptr<CHierarchy> copy =
        core->LoadParticleEffectFromStream(Util::CreateStreamReader(stream, false), 0, false);
    ASSERT_TRUE(copy && copy->GetRoot());
    EXPECT_EQ(copy->GetName(), "copy"); // the stream's name without its extension
    EXPECT_FALSE(core->LoadParticleEffectFromStream(nullptr, 0, false));

    core->SaveParticleEffect(copy, folder, "copy.vell_effect");
    copy->Finalize(1);
    core->GetFileSystem()->RefreshMap();
    std::shared_ptr<CHierarchy> reloaded = core->LoadParticleEffect("copy.vell_effect", 0, false);
    ASSERT_TRUE(reloaded && reloaded->GetRoot());
    EXPECT_EQ(reloaded->GetName(), "copy");
    reloaded->Finalize(1);
}

TEST_F(CoreStartupTest, TheFrameTurnsOnTheRenderersStateSwitch)
{
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    CGfxRenderer* renderer = CGfxRenderer::GetInstance();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(HierarchyServices().m_RendererStateOn);
    EXPECT_FALSE(renderer->SetFrontEndFlag(false));
    HierarchyServices().m_RendererStateOn();
    EXPECT_TRUE(renderer->SetFrontEndFlag(false));
    CVell::Finalize();
    EXPECT_FALSE(HierarchyServices().m_RendererStateOn);
}

TEST_F(CoreStartupTest, FontsCoverTheCharactersOfTheLoadedTexts)
{
    std::ofstream(m_Root / "Game" / "text.xml")
        << "<Workbook><Worksheet><Table><Row><Cell><Data>GREETING</Data></Cell>"
           "<Cell><Data>\xD0\x96\xCE\xA9</Data></Cell></Row></Table></Worksheet></Workbook>"; // U+0416 U+03A9
    std::ofstream(m_Root / "Game" / "vell.vellfont")
        << R"(<fontscript><font name="System" source="arial.ttf" size="12"/></fontscript>)";
    CVell* core = CVell::Initialize(m_Params);
    ASSERT_NE(core, nullptr);
    SFontDefinition system;
    ASSERT_TRUE(core->GetFontTable().GetFontDefinition("system", system));
    EXPECT_TRUE(system.m_Characters.count(0x0416));
    EXPECT_TRUE(system.m_Characters.count(0x03A9));
    EXPECT_TRUE(system.m_Characters.count(U'A'));
    EXPECT_FALSE(system.m_Characters.count(0x0400)); // in no text and outside the default ranges
}
