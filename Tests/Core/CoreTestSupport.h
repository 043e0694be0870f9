#pragma once

// Test helper: a temporary game folder with a file system over it, removed
// again with the helper.

#include "Audio2/DSAudioSystem.h"
#include "Audio2/NullAudioOutput.h"
#include "Config/Config.h"
#include "Core/StartupParams.h"
#include "FileSystem/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace ox::test
{
// Cores started by tests play into a null output without a worker thread.
inline void UseSilentAudio()
{
    SDSAudioOptions audio;
    audio.m_Output = std::make_shared<NullAudioOutput>();
    audio.m_StartWorker = false;
    cDSAudioSystem::SetDefaultOptions(audio);
}

class CGameFolder
{
public:
    CGameFolder()
    {
        char pattern[] = "/tmp/ox-core-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_Root = pattern;
        std::filesystem::create_directories(GetGame());
        m_Config = std::make_shared<CConfig>("ox-core-test-without-config-file");
        m_Config->SetString("FileSystem.RootPaths", GetGame().string());
    }
    ~CGameFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    CGameFolder(const CGameFolder&) = delete;
    CGameFolder& operator=(const CGameFolder&) = delete;

    const std::filesystem::path& GetRoot() const { return m_Root; }
    std::filesystem::path GetGame() const { return m_Root / "Game"; }
    const std::shared_ptr<CConfig>& GetConfig() const { return m_Config; }

    // Writes a file of the game data (folders made as needed).
    void Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = GetGame() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Start-up parameters of a core over the game folder: the host, no
    // configuration file, the null renderer; its audio plays silently.
    SStartupParams MakeStartupParams(IHost* host) const
    {
        UseSilentAudio();
        SStartupParams params;
        params.m_Host = host;
        params.m_ConfigPath = (m_Root / "none").string();
        params.m_RootPaths = GetGame().string();
        params.m_RendererType = "Null";
        return params;
    }

    // A file system over the game folder, initialised.
    std::shared_ptr<CFileSystem> MakeFileSystem() const
    {
        SFileSystemServices services;
        services.m_Config = m_Config;
        auto fileSystem = std::make_shared<CFileSystem>(services);
        EXPECT_TRUE(fileSystem->Initialize(false, false));
        return fileSystem;
    }

private:
    std::filesystem::path m_Root;
    std::shared_ptr<CConfig> m_Config;
};
} // namespace ox::test
