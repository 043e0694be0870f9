#pragma once

// Test helpers: a temporary game folder holding a one-object project, a project
// that records what the host asks of it, a message-box presenter that records
// the boxes, and a headless application started over them.

#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Config/IConfig.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "Host/Application.h"
#include "Host/HostedProject.h"
#include "LogCapture.h"
#include "Platform/WebHost.h"
#include "Utilities/AlertDialog/MessageBoxPresenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
class CRecordingProject final : public IHostedProject
{
public:
    std::string GetName() const override { return m_Name; }
    bool IsCollectorsEdition() const override { return m_CE; }
    vec2 GetNativeResolution() const override { return m_Native; }
    void Start() override { ++m_Starts; }
    void UpdateProject(double seconds) override { m_Updates.push_back(seconds); }
    void RenderProject() override { ++m_Renders; }
    void PaintWindow() override {}
    bool NeedsContinuousFrames() const override { return m_Continuous; }
    void OnApplicationFocus(bool focused) override { m_Focus.push_back(focused); }
    void ShowInGameMenuDialog(bool) override { ++m_Menus; }
    void OnPrintScreen() override { ++m_PrintScreens; }
    void Close(bool) override
    {
        ++m_Closes;
        if (!m_SaveMarker.empty())
            std::ofstream(m_SaveMarker) << "saved";
    }

    std::string m_Name = "raviza";
    bool m_CE = false;
    vec2 m_Native;
    bool m_Continuous = false;
    int m_Starts = 0;
    std::vector<double> m_Updates;
    // Read from another thread by the idle test.
    std::atomic<int> m_Renders = 0;
    std::vector<bool> m_Focus;
    int m_Menus = 0;
    int m_PrintScreens = 0;
    int m_Closes = 0;
    // Written by Close: proves a close (and its save) ran.
    std::string m_SaveMarker;
};

class CRecordingPresenter final : public IMessageBoxPresenter
{
public:
    bool Present(const SDL_MessageBoxData& data, int& buttonId, std::string&) override
    {
        m_Boxes.push_back({data.flags, data.title, data.message});
        buttonId = 0;
        return true;
    }
    struct SBox
    {
        uint32_t m_Flags;
        std::string m_Title;
        std::string m_Text;
    };
    std::vector<SBox> m_Boxes;
};

// A counter the test moves by hand (frequency 1000: one tick a millisecond).
struct SManualCounter
{
    uint64_t m_Now = 1000;
};

class HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        std::filesystem::create_directories(m_Root / "Game");
        // A one-object project of its own: the tests do not follow the demo's data.
        std::ofstream(m_Root / "Game" / "project_test.vellproject")
            << "<HIERARCHY MAJOR_VERSION=\"1\" MINOR_VERSION=\"0\"><OBJECT CLASSNAME=\"CProject\" "
               "GUID=\"-404813991:49126:20191:44:209:94:22:119:36:207:88\" NAME=\"raviza\"><SCHEMA>"
               "<PROPERTY NAME=\"Game name\">RavIza</PROPERTY></SCHEMA></OBJECT></HIERARCHY>";
        SDSAudioOptions audio;
        audio.m_Output = std::make_shared<NullAudioOutput>();
        audio.m_StartWorker = false;
        cDSAudioSystem::SetDefaultOptions(audio);
        m_Presenter = std::make_shared<CRecordingPresenter>();
        SetMessageBoxPresenter(m_Presenter);
        m_Options.m_Headless = true;
        m_Options.m_LockFolder = (m_Root / "lock").string();
        m_Options.m_ScreenSize = [this] { return m_Screen; };
        m_Options.m_Counter = [this] { return m_Counter->m_Now; };
        m_Options.m_CounterFrequency = 1000;
        m_Options.m_SuspendedSeconds = [this] { return m_Slept; };
        m_Options.m_AdjustParams = [this](SStartupParams& params)
        {
            params.m_ConfigPath = (m_Root / "none").string();
            params.m_RootPaths = (m_Root / "Game").string();
            params.m_ConfigOverrides.insert(params.m_ConfigOverrides.end(), m_Overrides.begin(),
                                            m_Overrides.end());
            m_DeviceName = params.m_DeviceName;
        };
    }

    void TearDown() override
    {
        m_Application.reset();
        SetMessageBoxPresenter(nullptr);
        CVell::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // The project comes from the test unless useCoreProject.
    bool Start(bool useCoreProject = false)
    {
        if (!useCoreProject)
        {
            m_Options.m_LoadProject = [this](CVell&,
                                             const std::string& name) -> std::shared_ptr<IHostedProject>
            {
                m_LoadedName = name;
                return m_Project;
            };
        }
        m_Application = std::make_shared<Application>(m_Options);
        return m_Application->Initialize(m_Application, {});
    }

    void WriteTexts(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::ofstream out(m_Root / "Game" / "text.xml");
        out << "<Workbook><Worksheet><Table>";
        for (const auto& [key, text] : rows)
            out << "<Row><Cell><Data>" << key << "</Data></Cell><Cell><Data>" << text
                << "</Data></Cell></Row>";
        out << "</Table></Worksheet></Workbook>";
    }

    // Moves the frame counter on by the seconds.
    void Advance(double seconds) { m_Counter->m_Now += static_cast<uint64_t>(seconds * 1000.0 + 0.5); }

    std::filesystem::path m_Root;
    SApplicationOptions m_Options;
    std::shared_ptr<SManualCounter> m_Counter = std::make_shared<SManualCounter>();
    vec2i m_Screen{1920, 1080};
    double m_Slept = 0.0;
    std::vector<std::pair<std::string, std::string>> m_Overrides;
    std::string m_DeviceName;
    std::string m_LoadedName;
    std::shared_ptr<CRecordingProject> m_Project = std::make_shared<CRecordingProject>();
    std::shared_ptr<CRecordingPresenter> m_Presenter;
    std::shared_ptr<Application> m_Application;
};
} // namespace ox::test
