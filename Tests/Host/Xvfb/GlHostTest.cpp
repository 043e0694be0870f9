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

TEST_F(GlHostTest, PrintScreenWritesTheNextFrameIntoTheUserFolder)
{
    ASSERT_TRUE(Start(true));
    const std::filesystem::path folder = m_Root / "user";
    m_Application->GetDataFolder(); // the first call fills in the default
    m_Application->SetDataFolder(folder.string());
    m_Application->Step();
    SDL_Event key = {};
    key.type = SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
    key.key.keysym.sym = SDLK_PRINTSCREEN;
    key.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(m_Application->GetWindowHandle()));
    m_Application->HandleEvent(key);
    EXPECT_FALSE(std::filesystem::exists(folder / "screenshot_001.png")) << "the capture waits for the frame";
    m_Application->Step();
    ASSERT_TRUE(std::filesystem::exists(folder / "screenshot_001.png"));
    // The PNG header's size is the window's client size.
    std::ifstream png(folder / "screenshot_001.png", std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof(header));
    const auto bigEndian = [&header](int at)
    {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
               int(header[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), m_Application->GetClientWidth());
    EXPECT_EQ(bigEndian(20), m_Application->GetClientHeight());
    m_Application->Step();
    EXPECT_FALSE(std::filesystem::exists(folder / "screenshot_002.png")) << "one key, one picture";
}
