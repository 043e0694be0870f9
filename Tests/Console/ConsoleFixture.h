#pragma once

// A started engine core (null renderer, null audio output, a test host) with
// a map hierarchy, a project as the console's project, and the console's
// hooks and current object reset for every test.

#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Console/ConsoleServices.h"
#include "Console/Exec.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "LogCapture.h"
#include "Platform/Host.h"
#include "ProjectObjects/Project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
class CConsoleTestHost final : public BaseHost<>
{
public:
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
    void RequestClose() override { ++m_CloseRequests; }
    int m_CloseRequests = 0;
};

class ConsoleFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/ox-console-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        std::filesystem::create_directories(m_Root / "Game");
        SDSAudioOptions audio;
        audio.m_Output = std::make_shared<NullAudioOutput>();
        audio.m_StartWorker = false;
        cDSAudioSystem::SetDefaultOptions(audio);
        m_Params.m_Host = &m_Host;
        m_Params.m_ConfigPath = (m_Root / "none").string();
        m_Params.m_RootPaths = (m_Root / "Game").string();
        m_Params.m_RendererType = "Null";
        CVell* core = nullptr;
        ASSERT_NE(StartCore(core, m_Params), nullptr);
        m_Core = core;
        // Tests fake the hooks; the ones start-up installed stay at hand.
        m_WiredServices = ConsoleServices();
        ConsoleServices() = SConsoleServices();
        exec::SetCurrentObject(nullptr);

        m_ProjectHierarchy = m_Core->CreateHierarchy("project");
        m_Project = std::dynamic_pointer_cast<CProject>(
            m_ProjectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_TRUE(m_Project);
        m_Map = m_Core->CreateHierarchy("Map");
        m_MapRoot = m_Map->GetRoot();
        ASSERT_TRUE(m_MapRoot);
    }

    void TearDown() override
    {
        m_Map.reset();
        m_MapRoot.reset();
        m_Project.reset();
        m_ProjectHierarchy.reset();
        CVell::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // A 2-D object named name under parent (the map's root when empty).
    std::shared_ptr<CHierarchyObject> Make(const std::string& name,
                                           const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return m_Map->CreateObject(name, CHierarchyObject2D::GetStaticTypeInfoRaw(),
                                   parent ? parent : m_MapRoot);
    }

    void WriteGameFile(const std::string& name, const std::string& text)
    {
        std::ofstream(m_Root / "Game" / name, std::ios::binary) << text;
        m_Core->GetFileSystem()->RefreshMap();
    }

    bool Run(const std::string& line) { return ExecuteConsoleLine(line, m_Project); }

    // The messages that one line logs.
    std::vector<std::string> Lines(const std::string& line)
    {
        ScopedLogCapture log;
        Run(line);
        return log.Messages();
    }

    static bool Contains(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::filesystem::path m_Root;
    SConsoleServices m_WiredServices;
    CConsoleTestHost m_Host;
    SStartupParams m_Params;
    CVell* m_Core = nullptr;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Map;
    std::shared_ptr<CHierarchyObject> m_MapRoot;
};
} // namespace ox::test
