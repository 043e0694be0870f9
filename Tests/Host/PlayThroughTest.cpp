// The demo project played through as a player would, on the real host,
// headless: only pointer, key and text events go in; what the player sees
// (captions, the dialog on top, the current map), what the game keeps and
// the log come out. Once from the loose folders, once from the packages, and
// a second start over the configuration the first one left.

#include "PlayThroughFixture.h"

#include "Audio/Music/MusicManager.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "Widgets/ScrollBar.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

using namespace ox;

namespace
{
namespace fs = std::filesystem;

class PlayThroughTest : public test::PlayThroughFixture
{
protected:
    static float MusicVolume()
    {
        const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
        return music ? music->GetMusicVolume() : -1.0f;
    }

    // The whole round of the demo in the player's language (English).
    void PlayTheDemo()
    {
        ASSERT_TRUE(Loaded());
        ASSERT_TRUE(Map("mainmenu"));
        EXPECT_EQ(m_Play->TopDialog(), "");
        EXPECT_EQ(m_Play->TextOf("Title"), "Ostra Demo");
        EXPECT_EQ(m_Play->TextOf("NewGame"), "New game");
        EXPECT_EQ(m_Play->TextOf("Options"), "Options");
        EXPECT_EQ(m_Play->TextOf("Profiles"), "Profiles");
        EXPECT_EQ(m_Play->TextOf("Quit"), "Quit");

        // No profile yet: Profiles opens the create dialog with its proposal.
        Click("Profiles");
        ASSERT_TRUE(Top("NewProfileDialog"));
        EXPECT_EQ(m_Play->TextOf("NameEdit"), "Player");
        Click("NameEdit");
        for (size_t i = 0; i < std::string("Player").size(); ++i)
            m_Play->PressKey(SDL_SCANCODE_BACKSPACE);
        m_Play->Type("Änn");
        EXPECT_EQ(m_Play->TextOf("NameEdit"), "Änn");
        Click("OK");
        ASSERT_TRUE(Top(""));
        Click("Profiles");
        ASSERT_TRUE(Top("ProfileDialog"));
        EXPECT_EQ(m_Play->TextOf("Profile1"), "Änn");
        Click("Profile1");
        Click("Select");
        ASSERT_TRUE(Top(""));
        const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(profiles && profiles->GetActiveProfile());
        EXPECT_EQ(profiles->GetActiveProfile()->GetName(), "Änn");

        // Options: the music bar's knob dragged to a quarter, then OK.
        Click("Options");
        ASSERT_TRUE(Top("OptionsDialog"));
        EXPECT_EQ(m_Play->TextOf("Title"), "Options");
        EXPECT_EQ(m_Play->TextOf("MusicLabel"), "Music");
        auto bar = std::dynamic_pointer_cast<CScrollBar>(m_Play->Find("MusicBar"));
        ASSERT_TRUE(bar);
        const float before = MusicVolume();
        const float knob = (bar->GetValue() - bar->GetMinValue()) / (bar->GetMaxValue() - bar->GetMinValue());
        EXPECT_TRUE(m_Play->Drag("MusicBar", {std::clamp(knob, 0.05f, 0.95f), 0.5f}, {0.25f, 0.5f}))
            << m_Play->Failure();
        m_Play->Frames(10);
        const float after = MusicVolume();
        EXPECT_LT(after, before - 0.2f) << "the music volume follows the bar";
        EXPECT_NEAR(after, bar->GetValue(), 0.01f);
        Click("OK");
        ASSERT_TRUE(Top(""));
        EXPECT_NEAR(profiles->GetActiveProfile()->GetMusicVolume(), after, 0.01f);
        EXPECT_NEAR(MusicVolume(), after, 0.01f) << "OK keeps the new volume";

        // New game: the difficulty, then the garden.
        Click("NewGame");
        ASSERT_TRUE(Top("DifficultyDialog"));
        Click("AdvancedBox");
        Click("OK");
        ASSERT_TRUE(Map("garden"));
        EXPECT_EQ(m_Play->TopDialog(), "");
        EXPECT_EQ(m_Play->TextOf("Title"), "The garden");

        // Escape: the in-game menu, its way back to the main menu.
        m_Play->PressKey(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(Top("InGameMenu"));
        EXPECT_EQ(m_Play->TextOf("MainMenu"), "Main menu");
        Click("MainMenu");
        ASSERT_TRUE(Top("BackToMenuQuestion"));
        Click("OK");
        ASSERT_TRUE(Map("mainmenu"));
        EXPECT_EQ(m_Play->TopDialog(), "");

        // Quit, confirmed: the window closes.
        Click("Quit");
        ASSERT_TRUE(Top("QuitQuestion"));
        EXPECT_EQ(m_Play->TextOf("Question"), "Do you really want to quit?");
        Click("OK");
        EXPECT_TRUE(m_Play->FramesUntil([this] { return m_Application->IsQuitting(); }, 120));
    }

    // The error lines of the log, but for the game's load and save timings,
    // which the engine reports at the error level on purpose (they must show
    // in every log, whatever its level).
    static std::string ErrorLines(test::ScopedLogCapture& log)
    {
        static const std::regex timing("(Backup save|Save|Load) time = [0-9]+ ms !");
        std::string lines;
        for (const test::LogEntry& entry : log.Entries())
        {
            if (entry.letter == 'e' && !std::regex_match(entry.message, timing))
                lines += entry.function + ": " + entry.message + "\n";
        }
        return lines;
    }

    void PlayAndCheckTheLog()
    {
        test::ScopedLogCapture log;
        const auto start = std::chrono::steady_clock::now();
        StartDemo();
        if (!HasFatalFailure())
            PlayTheDemo();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("play-through: %.2f s, %llu frames\n", seconds,
                    static_cast<unsigned long long>(m_Application ? m_Application->GetFrameCount() : 0));
        EXPECT_EQ(ErrorLines(log), "");
    }
};
} // namespace

TEST_F(PlayThroughTest, FromLooseFolders)
{
    CopyDemo(false);
    PlayAndCheckTheLog();
}

TEST_F(PlayThroughTest, FromThePackagesAlone)
{
    CopyDemo(true);
    ASSERT_FALSE(fs::exists(m_Root / "Game"));
    PlayAndCheckTheLog();
}

// The game writes no configuration of its own yet (volumes stay in the
// profile, which lives in memory): a second start reads the configuration as
// the player left it, here with the language the player chose in it.
TEST_F(PlayThroughTest, ASecondStartReadsTheConfigurationBack)
{
    CopyDemo(false);
    PlayAndCheckTheLog();
    if (HasFatalFailure())
        return;
    const std::string written = [this]
    {
        std::ifstream file(m_Root / "GameApp.vell");
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    ASSERT_NE(written.find("demo.vellproject"), std::string::npos) << written;
    std::ofstream(m_Root / "GameApp.vell") << std::regex_replace(
        written, std::regex("</CONFIG>"), "<OPTION NAME=\"CURRENT_LANGUAGE\">de</OPTION>\n</CONFIG>");
    m_Play.reset();
    m_Application.reset();
    CVell::Finalize();

    test::ScopedLogCapture log;
    StartDemo();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Loaded());
    ASSERT_TRUE(Map("mainmenu"));
    EXPECT_EQ(m_Play->TextOf("Title"), "Ostra-Demo");
    EXPECT_EQ(m_Play->TextOf("NewGame"), "Neues Spiel");
    Click("Options");
    ASSERT_TRUE(Top("OptionsDialog"));
    EXPECT_EQ(m_Play->TextOf("Title"), "Optionen");
    EXPECT_EQ(m_Play->TextOf("MusicLabel"), "Musik");
    EXPECT_EQ(ErrorLines(log), "");
}
