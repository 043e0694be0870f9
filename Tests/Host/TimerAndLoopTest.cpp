#include "HostTestSupport.h"

#include "Platform/DispatchQueue.h"
#include "Platform/Platform.h"

using namespace ox;

namespace
{
struct SSample
{
    double total = 0;
    double absolute = 0;
    double delta = 0;
};

SSample Sample(Timer& timer)
{
    SSample s;
    timer.Sample(s.total, s.absolute, s.delta);
    return s;
}
} // namespace

TEST(TimerTest, PausedSpansAndBackwardCounters)
{
    uint64_t now = 5000;
    Timer timer([&] { return now; }, 1000);
    // A new timer is stopped until reset.
    now += 300;
    EXPECT_EQ(Sample(timer).delta, 0.0);
    timer.Reset();
    now += 250;
    SSample s = Sample(timer);
    EXPECT_DOUBLE_EQ(s.delta, 0.25);
    EXPECT_DOUBLE_EQ(s.total, 0.25);
    EXPECT_DOUBLE_EQ(s.absolute, 5.55);

    // The first sample after a stop is 0, and the paused span never counts.
    now += 100;
    timer.Stop();
    EXPECT_EQ(Sample(timer).delta, 0.0);
    now += 5000;
    EXPECT_EQ(Sample(timer).delta, 0.0);
    timer.Start();
    now += 40;
    s = Sample(timer);
    EXPECT_DOUBLE_EQ(s.delta, 0.04);
    EXPECT_DOUBLE_EQ(s.total, 0.39);

    // A counter going back reports 0.
    now -= 500;
    EXPECT_EQ(Sample(timer).delta, 0.0);
}

class LoopTest : public test::HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        ASSERT_TRUE(Start());
        m_Application->GetTimer().Reset();
        m_Project->m_Updates.clear();
    }
};

TEST_F(LoopTest, UpdatesAreClampedAndContinuousFramesFixed)
{
    Advance(0.25);
    m_Application->Tick();
    Advance(0.02);
    m_Application->Tick();
    m_Project->m_Continuous = true;
    Advance(0.3);
    m_Application->Tick();
    m_Application->Tick(); // no time passed: a continuous frame still updates
    m_Project->m_Continuous = false;
    m_Application->Tick(); // no time, no force: no update
    const std::vector<double> expected = {static_cast<double>(0.1f), static_cast<double>(0.02f),
                                          static_cast<double>(0.05f), static_cast<double>(0.05f)};
    EXPECT_EQ(m_Project->m_Updates, expected);
    EXPECT_EQ(m_Project->m_Renders.load(), 5);
}

TEST_F(LoopTest, SuspensionsNestAndFocusLossRunsOneMoreFrame)
{
    // Two suspends and one resume keep the timer stopped.
    m_Application->SetSuspended(true, true);
    m_Application->SetSuspended(true, true);
    m_Application->SetSuspended(false, false);
    EXPECT_TRUE(m_Application->GetTimer().IsStopped());
    EXPECT_EQ(m_Application->GetSuspendCount(), 1);
    // The suspension took the focus; one forced frame follows.
    EXPECT_FALSE(m_Application->IsFocused());
    EXPECT_TRUE(m_Application->IsForcingFrame());
    EXPECT_EQ(m_Project->m_Menus, 1);
    Advance(1.0);
    m_Application->Tick();
    EXPECT_EQ(m_Project->m_Updates.size(), 1u);
    EXPECT_EQ(m_Project->m_Renders.load(), 1);
    EXPECT_FALSE(m_Application->IsForcingFrame());
    Advance(1.0);
    m_Application->Tick(); // suspended, nothing forced: neither update nor render
    EXPECT_EQ(m_Project->m_Updates.size(), 1u);
    EXPECT_EQ(m_Project->m_Renders.load(), 1);

    m_Application->SetSuspended(false, false);
    m_Application->SetSuspended(false, false); // a resume too many stays at 0
    EXPECT_EQ(m_Application->GetSuspendCount(), 0);
    EXPECT_FALSE(m_Application->GetTimer().IsStopped());
    EXPECT_TRUE(m_Application->IsFocused());
    EXPECT_EQ(m_Project->m_Focus, (std::vector<bool>{false, true}));
}

TEST_F(LoopTest, NoMenuWhenTheConfigurationSaysSo)
{
    CVell::Vell()->GetConfig()->SetString("SHOW_MENU_ON_LOST_FOCUS", "false");
    m_Application->Focus(false);
    EXPECT_EQ(m_Project->m_Menus, 0);
    EXPECT_EQ(m_Project->m_Focus, std::vector<bool>{false});
}

TEST_F(LoopTest, FocusEventsActivateAndDeactivate)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    m_Application->HandleEvent(event);
    EXPECT_FALSE(m_Application->IsActive());
    EXPECT_EQ(m_Application->GetSuspendCount(), 1);
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    m_Application->HandleEvent(event);
    EXPECT_TRUE(m_Application->IsActive());
    EXPECT_EQ(m_Application->GetSuspendCount(), 0);
    EXPECT_TRUE(m_Application->IsFocused());
}

TEST_F(LoopTest, ResumeAfterSleepResetsTheTimer)
{
    Advance(0.05);
    m_Slept = 30.0; // the boot clock ran on while the machine slept
    test::ScopedLogCapture log;
    m_Application->Step();
    EXPECT_EQ(log.Count("Windows is resuming"), 1u);
    EXPECT_TRUE(m_Project->m_Updates.empty());
    // The core asks the renderer for a reset.
    EXPECT_EQ(log.Count("Resuming from suspend mode - request for low level renderer reset"), 1u);
}

TEST_F(LoopTest, QuitEndsTheLoopWithoutAnotherFrameAndWithTheExitCode)
{
    m_Application->RequestClose();
    EXPECT_EQ(m_Application->Run(), 0);
    EXPECT_TRUE(m_Application->IsQuitting());
    EXPECT_EQ(m_Application->GetFrameCount(), 0u);
}

TEST_F(LoopTest, ExitCodeReachesRun)
{
    m_Application->SetExitCode(1);
    Util::PostQuitToHost(m_Application.get());
    EXPECT_EQ(m_Application->Run(), 1);
}

TEST_F(LoopTest, RunFramesCloseTheApplicationInOrder)
{
    m_Application.reset();
    CVell::Finalize();
    m_Options.m_RunFrames = 100;
    m_Project = std::make_shared<test::CRecordingProject>();
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_Application->Run(), 0);
    EXPECT_EQ(m_Application->GetFrameCount(), 100u);
    m_Application.reset();
    EXPECT_EQ(m_Project->m_Closes, 1);
}

TEST_F(LoopTest, WindowModeSwitchesAtTheNextDispatch)
{
    IHost& host = *m_Application;
    EXPECT_TRUE(host.SetWindowMode(EWindowMode::FullScreen));
    EXPECT_EQ(host.GetWindowMode(), EWindowMode::Windowed);
    DispatchQueue::Dispatch();
    EXPECT_EQ(host.GetWindowMode(), EWindowMode::FullScreen);
    EXPECT_EQ(m_Application->GetSuspendCount(), 0);

    // The current mode changes nothing, not even a suspension.
    test::ScopedLogCapture log;
    m_Application->SwitchWindowMode(1);
    EXPECT_EQ(log.Count("Timer was stopped."), 0u);
    m_Application->SwitchWindowMode(0);
    EXPECT_EQ(m_Application->GetCurrentWindowMode(), 0);
    EXPECT_EQ(log.Count("Switching to windowed mode."), 1u);
}

TEST_F(LoopTest, RefusedFullScreenRestoresTheWindow)
{
    m_Application.reset();
    CVell::Finalize();
    std::vector<bool> asked;
    m_Options.m_RendererFullScreen = [&asked](bool fullScreen, int, int)
    {
        asked.push_back(fullScreen);
        return !fullScreen;
    };
    ASSERT_TRUE(Start());
    auto* window = static_cast<SDL_Window*>(m_Application->GetWindowHandle());
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 800, 600);
    SDL_SetWindowPosition(window, 40, 30);

    m_Application->SwitchWindowMode(1);
    EXPECT_EQ(asked, (std::vector<bool>{true}));
    EXPECT_EQ(m_Application->GetCurrentWindowMode(), 0);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(m_Application->GetSuspendCount(), 0);
}

TEST(DesktopHostTest, RefusesFrameLimitsAndKeepsNoActivities)
{
    BaseHost<> host;
    EXPECT_EQ(host.GetWindowMode(), EWindowMode::Windowed);
    EXPECT_FALSE(host.SetWindowMode(EWindowMode::FullScreen));
    for (int mode : {0, 1, 2, 3})
        EXPECT_FALSE(host.SetFrameLimit(mode)) << mode;
    EXPECT_EQ(host.GetFrameLimit(), 0);
    EXPECT_EQ(host.GetDefaultFrameLimit(), 0);
    std::shared_ptr<void> token = host.BeginBackgroundActivity("Project Loading");
    EXPECT_FALSE(token);
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    host.EndBackgroundActivity(std::move(held));
    EXPECT_TRUE(watch.expired());
}

TEST_F(LoopTest, WindowModesFollowTheNativeResolution)
{
    m_Project->m_Native = vec2{1920.0f, 1080.0f};
    std::vector<int> modes;
    m_Application->GetWindowModes(modes);
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 3}));
    m_Screen = vec2i{1600, 900};
    modes.clear();
    m_Application->GetWindowModes(modes);
    EXPECT_EQ(modes, (std::vector<int>{1, 3}));
}

TEST_F(LoopTest, WebPageStubFailsEveryLoad)
{
    struct CListener final : IWebHostListener
    {
        bool OnBeforeNavigate(IWebHost&, const std::string&) override { return true; }
        void OnLoadStarted(IWebHost&) override { m_Calls.push_back("started"); }
        void OnLoadFinished(IWebHost&) override { m_Calls.push_back("finished"); }
        void OnLoadFailed(IWebHost&, const std::string& message) override { m_Calls.push_back(message); }
        std::vector<std::string> m_Calls;
    };
    std::shared_ptr<IWebHost> web = m_Application->GetWebHost();
    ASSERT_TRUE(web);
    EXPECT_EQ(m_Application->GetWebHost(), web);
    auto listener = std::make_shared<CListener>();
    web->SetListener(listener);
    web->LoadHtml("<p>hello</p>");
    EXPECT_TRUE(listener->m_Calls.empty()); // reported through the dispatch queue
    web->Navigate("https://example.org/");
    web->SetVisible(true);
    DispatchQueue::Dispatch();
    EXPECT_EQ(listener->m_Calls,
              (std::vector<std::string>{"started", "Not implemented.", "started", "Not implemented."}));
    EXPECT_TRUE(web->HasNavigated());
    EXPECT_FALSE(web->IsVisible());
}
