#include "HostTestSupport.h"

#include <csignal>

using namespace ox;

using FatalSignalDeathTest = test::HostTest;

TEST_F(FatalSignalDeathTest, MainThreadFaultLogsTheStackAndDiesWithoutSaving)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string marker = (m_Root / "saved").string();
    m_Project->m_SaveMarker = marker;
    EXPECT_DEATH(
        {
            test::EchoLogToStderr();
            if (Start())
                std::raise(SIGSEGV);
        },
        "Stack:");
    // The dying copy neither closed the project nor saved.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

using WindowEventTest = test::HostTest;

TEST_F(WindowEventTest, ShortcutsMinimiseAndClose)
{
    ASSERT_TRUE(Start());
    SDL_Event event = {};
    event.type = SDL_KEYUP;
    event.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
    m_Application->HandleEvent(event);
    EXPECT_EQ(m_Project->m_PrintScreens, 1);

    event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    m_Application->HandleEvent(event);
    EXPECT_EQ(m_Application->GetSuspendCount(), 1);
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    m_Application->HandleEvent(event);
    EXPECT_EQ(m_Application->GetSuspendCount(), 0);

    // Ctrl+Alt+F4 does not close; Alt+F4 does, at once.
    event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_F4;
    event.key.keysym.mod = KMOD_LALT | KMOD_LCTRL;
    m_Application->HandleEvent(event);
    EXPECT_FALSE(m_Application->IsQuitting());
    event.key.keysym.mod = KMOD_LALT;
    m_Application->HandleEvent(event);
    EXPECT_TRUE(m_Application->IsQuitting());
}
