// The host on a real display (Xvfb, Mesa llvmpipe): the GL window, frames and
// an inactive application's idle wait.

#include "HostTestSupport.h"

#include "HierarchyAndObjects/HierarchyServices.h"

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

double MainThreadCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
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
    SDL_Event lost = {};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    lost.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(m_Application->GetWindowHandle()));
    SDL_PushEvent(&lost);
    std::thread closer(
        [this]
        {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            m_Application->RequestClose();
        });
    const double before = MainThreadCpuSeconds();
    EXPECT_EQ(m_Application->Run(), 0);
    const double used = MainThreadCpuSeconds() - before;
    closer.join();
    EXPECT_FALSE(m_Application->IsActive());
    EXPECT_LT(used, 0.05) << "seconds of processor time in one idle second";
    // The focus loss ran exactly one more frame.
    EXPECT_LE(m_Project->m_Renders, 2);
}
