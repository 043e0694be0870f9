// The host on a real display (Xvfb, Mesa llvmpipe): the GL window, frames and
// an inactive application's idle wait.

#include "HostTestSupport.h"

#include "HierarchyAndObjects/HierarchyServices.h"

#include <pthread.h>
#include <thread>
#include <time.h>

using namespace ox;

namespace
{
class GlHostTest : public test::HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        m_Options.m_Headless = false;
        m_Overrides = {{"RendererType", "OpenGL"}};
    }
};

double CpuSeconds(clockid_t clock)
{
    timespec now = {};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}
} // namespace

TEST_F(GlHostTest, RunsSixtyFramesOnTheGlRendererAndExitsCleanly)
{
    m_Options.m_RunFrames = 60;
    ASSERT_TRUE(Start(true));
    ASSERT_NE(m_Application->GetWindowHandle(), nullptr);
    ASSERT_NE(HierarchyServices().m_Renderer, nullptr);
    EXPECT_EQ(m_Application->Run(), 0);
    EXPECT_EQ(m_Application->GetFrameCount(), 60u);
}

TEST_F(GlHostTest, InactiveApplicationWaitsWithoutUsingTheProcessor)
{
    ASSERT_TRUE(Start());
    SDL_Window* window = static_cast<SDL_Window*>(m_Application->GetWindowHandle());
    clockid_t mainClock = 0;
    ASSERT_EQ(pthread_getcpuclockid(pthread_self(), &mainClock), 0);
    double used = -1.0;
    int rendersWhenIdle = -1;
    std::thread observer(
        [&]
        {
            // Once the shown window settled, the application loses the focus.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            SDL_Event lost = {};
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            lost.window.windowID = SDL_GetWindowID(window);
            SDL_PushEvent(&lost);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const double before = CpuSeconds(mainClock);
            rendersWhenIdle = m_Project->m_Renders.load();
            std::this_thread::sleep_for(std::chrono::seconds(1));
            used = CpuSeconds(mainClock) - before;
            m_Application->RequestClose();
        });
    EXPECT_EQ(m_Application->Run(), 0);
    observer.join();
    EXPECT_FALSE(m_Application->IsActive());
    EXPECT_GE(used, 0.0);
    EXPECT_LT(used, 0.05) << "seconds of processor time in one idle second";
    EXPECT_EQ(m_Project->m_Renders.load(), rendersWhenIdle);
}
