// The SDL cursor on a real (virtual) display: a cursor built from a PNG is
// set on the window. Runs under Xvfb.

#include "Config/Config.h"
#include "Cursor/CursorServices.h"
#include "Cursor/SdlCursorImpl.h"
#include "FileSystem/FileSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace ox
{
TEST(SdlCursorSmoke, BuildsACursorFromAPngAndSetsIt)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("cursor", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();

    auto config = std::make_shared<CConfig>("ox-cursor-smoke-without-config-file");
    config->SetString("FileSystem.RootPaths", OX_CURSOR_TEST_DATA);
    SFileSystemServices services;
    services.m_Config = config;
    services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
    auto fileSystem = std::make_shared<CFileSystem>(std::move(services));
    ASSERT_TRUE(fileSystem->Initialize(false, false));
    CursorServices().m_FileSystem = [fileSystem]
    { return std::static_pointer_cast<IFileSystem>(fileSystem); };
    {
        SdlCursorImpl impl;
        SCursorInfo info;
        info.name = "pointer.png";
        info.hotSpot = {0, 0};
        EXPECT_TRUE(impl.SetCursor(info));
        EXPECT_FALSE(impl.IsSystemCursor());
        EXPECT_NE(SDL_GetCursor(), nullptr);
        impl.Hide();
        EXPECT_FALSE(impl.IsVisible());
        impl.Show();
    }
    CursorServices() = {};
    SDL_DestroyWindow(window);
    SDL_Quit();
}
} // namespace ox
