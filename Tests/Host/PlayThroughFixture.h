#pragma once

// The demo project on the real host for the play-through tests: a copy of the
// demo in the test's folder (loose or packed), a home of the test's own, the
// start from the copy's folder, and waits a player would make (the project's
// load, a dialog on top, a map current).

#include "HostTestSupport.h"
#include "PlayThroughDriver.h"

#include "ProjectObjects/Project.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ox::test
{
class PlayThroughFixture : public HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Profiles and saves go below a home of the test's own; the player
        // prefers English.
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            unsetenv(variable);
        setenv("HOME", (m_Root / "home").c_str(), 1);
        setenv("LANGUAGE", "en", 1);
        std::filesystem::create_directories(m_Root / "home");
        // Started from its own folder, as "make run" starts it.
        m_StartFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Root);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_StartFolder);
        HostTest::TearDown();
    }

    // The demo copied into the test's folder as the build lays it out beside
    // the executable: the loose folders with the font the build adds, or the
    // packages; with the matching configuration.
    void CopyDemo(bool packaged)
    {
        const std::filesystem::path source(OX_DEMO_SOURCE);
        const auto copy = [this](const std::filesystem::path& from, const std::filesystem::path& to)
        {
            std::filesystem::copy(from, m_Root / to,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        };
        std::filesystem::remove_all(m_Root / "Game");
        if (packaged)
        {
            for (const char* package : {"Game.vlq", "Game_en.vlq", "Game_de.vlq", "GameApp.vell"})
                copy(std::filesystem::path(OX_DEMO_PACKAGES) / package, package);
        }
        else
        {
            for (const char* folder : {"Game", "Game_en", "Game_de"})
                copy(source / folder, folder);
            copy(OX_DEMO_FONT, "Game/DejaVuSans.ttf");
            copy(source / "Data" / "GameApp.vell", "GameApp.vell");
        }
        m_Options.m_AdjustParams = [this](SStartupParams& params)
        {
            // The configuration's base name: the engine adds ".vell".
            params.m_ConfigPath = (m_Root / "GameApp").string();
            params.m_RootPaths = (m_Root / "Game").string();
        };
    }

    void StartDemo()
    {
        ASSERT_TRUE(Start(true));
        m_Play = std::make_unique<CPlayDriver>(*m_Application, [this](double seconds) { Advance(seconds); });
    }

    // Frames until the dialog is on top ("" none) and a few more for its
    // opening to end.
    ::testing::AssertionResult Top(const std::string& name)
    {
        return Reached(
            "on top", name, [this] { return m_Play->TopDialog(); }, 120, 15);
    }

    // Frames (in real time: the project loads its maps on a worker) until
    // the project's load ended, as a player waits for the menu to answer.
    ::testing::AssertionResult Loaded()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto loading = [] { return !CProject::GetCurrent() || CProject::GetCurrent()->IsLoading(); };
        while (loading() && std::chrono::steady_clock::now() < until && m_Play->Frame())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (loading())
            return ::testing::AssertionFailure() << "the project is still loading";
        return ::testing::AssertionSuccess();
    }

    // Frames until the map is current and the fade into it ended.
    ::testing::AssertionResult Map(const std::string& name)
    {
        return Reached(
            "current map", name, [this] { return m_Play->CurrentMap(); }, 300, 30);
    }

    // Frames until seen() answers expected, then settle frames more.
    ::testing::AssertionResult Reached(const char* what, const std::string& expected,
                                       const std::function<std::string()>& seen, int maxFrames, int settle)
    {
        if (!m_Play->FramesUntil([&] { return seen() == expected; }, maxFrames))
            return ::testing::AssertionFailure()
                   << what << ": \"" << seen() << "\", not \"" << expected << "\"";
        m_Play->Frames(settle);
        return ::testing::AssertionSuccess();
    }

    void Click(const std::string& name) { EXPECT_TRUE(m_Play->Click(name)) << m_Play->Failure(); }

    std::filesystem::path m_StartFolder;
    std::unique_ptr<CPlayDriver> m_Play;
};
} // namespace ox::test
