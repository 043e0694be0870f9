#include "Config/IConfig.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "CoreTestSupport.h"
#include "Cursor/CursorServices.h"
#include "Cursor/ICursor.h"
#include "CursorTestSupport.h"
#include "Input/IActiveWidgetsFilter.h"
#include "Input/IInput.h"
#include "Input/IInputPositionsTransformer.h"
#include "Input/IWidgetsInputManager.h"
#include "Input/InputServices.h"
#include "Interfaces/GfxRenderer.h"
#include "LogCapture.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"

#include <gtest/gtest.h>

using namespace ox;

namespace
{
// A host with a window of a set size and mode.
class CWindowHost final : public BaseHost<>
{
public:
    int GetClientWidth() override { return m_Width; }
    int GetClientHeight() override { return m_Height; }
    EWindowMode GetWindowMode() override { return m_Mode; }
    void GetWindowModes(std::vector<int>& modes) override { modes = m_Modes; }
    bool SetWindowMode(EWindowMode mode) override
    {
        m_Requested.push_back(mode);
        return true;
    }

    std::vector<int> m_Modes;
    std::vector<EWindowMode> m_Requested;
    int m_Width = 0;
    int m_Height = 0;
    EWindowMode m_Mode = EWindowMode::Windowed;
};

class CoreWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::UseSilentAudio();
        Util::SetScreenMetricsSource(
            [this](IHost*, int& width, int& height, int& usableWidth, int& usableHeight)
            {
                width = usableWidth = m_Screen.x;
                height = usableHeight = m_Screen.y;
            });
        // A platform cursor, so that cursor requests are kept.
        CursorServices().m_CreatePlatformImpl = [] { return std::make_shared<test::CRecordingCursorImpl>(); };
        CursorServices().m_ShowSimulatorHand = [] {};
        StartOn("", false);
        // 1366 x 768, clipped at 1.25, stretched up to 1.5.
        ASSERT_TRUE(m_Project->SetPropertyText("", "Native Resolution", "2"));
        ASSERT_TRUE(m_Project->SetPropertyText("", "Min Clip Aspect", "1.25"));
        ASSERT_TRUE(m_Project->SetPropertyText("", "Max Stretch Aspect", "1.5"));
    }

    // Starts the core (again) for the preset; forced: the host forced it.
    void StartOn(const std::string& device, bool forced)
    {
        CVell::Finalize();
        SStartupParams params;
        params.m_Host = &m_Host;
        params.m_ConfigPath = (m_Folder.GetRoot() / "none").string();
        params.m_RootPaths = m_Folder.GetGame().string();
        params.m_RendererType = "Null";
        params.m_DeviceName = device;
        params.m_DeviceOverridden = forced ? 1 : 0;
        m_Core = nullptr;
        ASSERT_NE(StartCore(m_Core, params), nullptr);
    }

    void TearDown() override
    {
        CProject::SetCurrent(nullptr);
        CVell::Finalize();
        CursorServices() = {};
        Util::SetScreenMetricsSource(nullptr);
    }

    test::CGameFolder m_Folder;
    CWindowHost m_Host;
    CVell* m_Core = nullptr;
    // The core's preferred window is the mode at the size.
    void ExpectPreferred(EWindowMode expectedMode, int32_t expectedWidth, int32_t expectedHeight)
    {
        EWindowMode mode =
            expectedMode == EWindowMode::Windowed ? EWindowMode::DeviceScreen : EWindowMode::Windowed;
        int32_t width = 0, height = 0;
        m_Core->GetPreferedWindowSettings(mode, width, height);
        EXPECT_EQ(mode, expectedMode);
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
    }

    vec2i m_Screen{1280, 800};
    std::shared_ptr<CProject> m_Project = std::make_shared<CProject>();
};

TEST_F(CoreWindowTest, WithoutAProjectTheWindowIsTheDefaultAndSizesChangeNothing)
{
    test::ScopedLogCapture log;
    ExpectPreferred(EWindowMode::Windowed, 1024, 768);
    EXPECT_EQ(log.Count("Can't deduce prefered window settings"), 1u);

    m_Host.m_Width = 800;
    m_Host.m_Height = 600;
    m_Core->NotifyWindowSizeChanged();
    EXPECT_EQ(log.Count("Configuring size:"), 0u);
}

TEST_F(CoreWindowTest, PreferredDesktopWindow)
{
    CProject::SetCurrent(m_Project);
    const std::shared_ptr<CProfileManager> profiles = m_Core->GetProfileManager();
    ASSERT_TRUE(profiles);
    struct SCase
    {
        vec2i screen;
        bool preference;
        bool disableFullscreen;
        EWindowMode mode;
        int32_t width, height;
    };
    const SCase cases[] = {
        // The native width does not fit below the screen's: full screen.
        {{1280, 800}, false, false, EWindowMode::FullScreen, 1088, 680},
        {{1280, 800}, false, true, EWindowMode::Windowed, 1088, 680},
        // 85 % of 1080 is above the native height: the native height, at
        // the screen's slightly narrower aspect.
        {{1920, 1080}, false, false, EWindowMode::Windowed, 1365, 768},
        // The player's "Fullscreen" preference, unless switched off.
        {{1920, 1080}, true, false, EWindowMode::FullScreen, 1365, 768},
        {{1920, 1080}, true, true, EWindowMode::Windowed, 1365, 768},
        // No display: the native picture.
        {{0, 0}, false, false, EWindowMode::Windowed, 1366, 768},
    };
    for (const SCase& c : cases)
    {
        m_Screen = c.screen;
        profiles->SetFullscreen(c.preference);
        m_Core->GetConfig()->SetBool("DISABLE_FULLSCREEN", c.disableFullscreen);
        SCOPED_TRACE(testing::Message()
                     << c.screen.x << "x" << c.screen.y << " " << c.preference << " " << c.disableFullscreen);
        ExpectPreferred(c.mode, c.width, c.height);
    }
}

TEST_F(CoreWindowTest, ForcedPresetOpensADeviceWindowScaledThroughATexture)
{
    // "iphone4" shows 480 x 320 at scale 2.
    StartOn("iphone4", true);
    CProject::SetCurrent(m_Project);
    struct SCase
    {
        bool dontScale;
        int32_t width, height;
        const char* needed;
        const char* size;
    };
    const SCase cases[] = {
        {false, 480, 320, "    intermTexNeeded: 1", "    intermTexSize: 960,640"},
        {true, 960, 640, "    intermTexNeeded: 0", "    intermTexSize: 960,640"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.dontScale);
        m_Core->GetConfig()->SetBool("SIMULATOR_DONT_SCALE", c.dontScale);
        ExpectPreferred(EWindowMode::DeviceWindow, c.width, c.height);

        m_Host.m_Mode = EWindowMode::DeviceWindow;
        m_Host.m_Width = c.width;
        m_Host.m_Height = c.height;
        test::ScopedLogCapture log;
        m_Core->NotifyWindowSizeChanged();
        EXPECT_EQ(log.Count(c.needed), 1u);
        EXPECT_EQ(log.Count(c.size), 1u);
    }
    // Without the override the preset's own screen at the native size.
    StartOn("iphone4", false);
    ExpectPreferred(EWindowMode::DeviceScreen, 1366, 768);
}

TEST_F(CoreWindowTest, WiderWindowGetsSideBarsAndTheInputMapping)
{
    CProject::SetCurrent(m_Project);
    m_Host.m_Width = 1000;
    m_Host.m_Height = 500;
    test::ScopedLogCapture log;
    m_Core->NotifyWindowSizeChanged();

    // Aspect 2 lies above "Max Stretch Aspect": not fitted; the texture
    // keeps the native aspect at the native height.
    std::vector<std::string> lines = log.Messages();
    lines.resize(std::min<size_t>(lines.size(), 5)); // the renderer's own lines follow
    EXPECT_EQ(lines, (std::vector<std::string>{"Configuring size:", "    window size: 1000,500",
                                               "    intermTexNeeded: 1", "    intermTexFitToWindow: 0",
                                               "    intermTexSize: 1366,768"}));
    EXPECT_EQ(m_Project->GetScreenSize(), (vec2i{1366, 768})) << "the game area goes to the project";
    const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(m_Core->GetRenderer());
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(renderer->HasIntermediateTexture());

    const IInputPositionsTransformer& transformer = m_Core->GetInput()->GetPositionsTransformer();
    const float bar = (1000.0f - 500.0f * 1366.0f / 768.0f) * 0.5f;
    const vec2 scale{1366.0f / (1000.0f - 2.0f * bar), 768.0f / 500.0f};
    EXPECT_NEAR(transformer.GetOffset().x, bar, 1e-3f);
    EXPECT_EQ(transformer.GetOffset().y, 0.0f);
    EXPECT_NEAR(transformer.GetScale().x, scale.x, 1e-5f);
    EXPECT_NEAR(transformer.GetScale().y, scale.y, 1e-5f);
    EXPECT_EQ(transformer.GetActiveAreaMax().x, 1366.0f);
    EXPECT_EQ(transformer.GetActiveAreaMax().y, 768.0f);
    EXPECT_NEAR(transformer.GetClampMin().x, -bar * scale.x, 1e-3f);
    EXPECT_NEAR(transformer.GetClampMax().x, (1000.0f - bar) * scale.x - 6.0f, 1e-3f);
    EXPECT_NEAR(transformer.GetClampMax().y, 500.0f * scale.y - 6.0f, 1e-3f);
}

TEST_F(CoreWindowTest, OtherModesAndEmptyWindows)
{
    CProject::SetCurrent(m_Project);
    m_Host.m_Width = 640;
    m_Host.m_Height = 480;
    m_Host.m_Mode = EWindowMode::DeviceScreen;
    {
        test::ScopedLogCapture log;
        m_Core->NotifyWindowSizeChanged();
        EXPECT_EQ(log.Count("    intermTexNeeded: 0"), 1u);
        EXPECT_EQ(log.Count("    intermTexSize: 640,480"), 1u);
        EXPECT_EQ(m_Core->GetInput()->GetPositionsTransformer().GetScale().x, 1.0f);
    }
    // A minimised window (a zero side) configures nothing, in any mode.
    m_Host.m_Height = 0;
    test::ScopedLogCapture log;
    for (EWindowMode mode : {EWindowMode::Windowed, EWindowMode::DeviceScreen})
    {
        m_Host.m_Mode = mode;
        m_Core->NotifyWindowSizeChanged();
    }
    EXPECT_EQ(log.Count("Configuring size:"), 0u);
    EXPECT_EQ(m_Core->GetInput()->GetPositionsTransformer().GetActiveAreaMax().y, 480.0f);
}

TEST_F(CoreWindowTest, OnlyAResumeResetsTheRenderer)
{
    const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(m_Core->GetRenderer());
    ASSERT_TRUE(renderer);
    test::ScopedLogCapture log;
    for (int32_t event : {0, 2, -1})
        m_Core->OnOSPowerChange(event);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(renderer->IsResetRequested());
    m_Core->OnOSPowerChange(1);
    EXPECT_EQ(log.Count("Resuming from suspend mode - request for low level renderer reset"), 1u);
    EXPECT_TRUE(renderer->IsResetRequested());
}

TEST_F(CoreWindowTest, InactiveApplicationShowsTheSystemCursor)
{
    const std::shared_ptr<ICursor> cursor = m_Core->GetCursor();
    ASSERT_TRUE(cursor);
    // The low-level input reaches the core through its services.
    ASSERT_TRUE(InputServices().m_SetApplicationActive);
    InputServices().m_SetApplicationActive(false);
    EXPECT_EQ(cursor->GetCursor(650000).name, "system");
    m_Core->SetApplicationActive(true);
    EXPECT_EQ(cursor->GetCursor(650000).name, "");
}
} // namespace

namespace
{
// The project's window keys and dialogs reach the host and the widgets input
// through the services the core fills.
TEST_F(CoreWindowTest, TheProjectReachesTheHostsWindowModesAndTheWidgetsFilter)
{
    CProject::SetCurrent(m_Project);
    constexpr int kEnter = 19;
    constexpr uint32_t kAlt = 1;
    m_Project->OnListenerKeyDown(kEnter, kAlt, false);
    EXPECT_TRUE(m_Host.m_Requested.empty()) << "the host offers no full screen";
    m_Host.m_Modes = {0, 1};
    m_Project->OnListenerKeyDown(kEnter, kAlt, false);
    EXPECT_EQ(m_Host.m_Requested, std::vector<EWindowMode>{EWindowMode::FullScreen});

    IActiveWidgetsFilter* filter = m_Core->GetInput()->GetWidgetsInputManager()->GetActiveWidgetsFilter();
    m_Project->OnDialogShown(true);
    EXPECT_EQ(filter->GetDescription(), "DIALOG");
    m_Project->OnDialogHidden(true);
    EXPECT_EQ(filter->GetDescription(), "NO FILTER");
}
} // namespace
