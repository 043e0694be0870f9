#pragma once

// A fresh temporary folder that a file system serves as the game's data and
// that the hierarchies read through (HierarchyServices); both go with it.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/HierarchyServices.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace ox::test
{
struct STempGameFolder
{
    STempGameFolder()
    {
        char pattern[] = "/tmp/ox-game-data-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        m_Root = pattern;
        auto config = std::make_shared<CConfig>("ox-temp-game-folder-without-config-file");
        config->SetString("FileSystem.RootPaths", m_Root.string());
        SFileSystemServices services;
        services.m_Config = config;
        m_Files = std::make_unique<CFileSystem>(services);
        if (!m_Files->Initialize(false, false))
            std::abort();
        HierarchyServices().m_FileSystem = m_Files.get();
    }
    ~STempGameFolder()
    {
        HierarchyServices().m_FileSystem = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    STempGameFolder(const STempGameFolder&) = delete;
    STempGameFolder& operator=(const STempGameFolder&) = delete;

    std::filesystem::path m_Root;
    std::unique_ptr<CFileSystem> m_Files;
};
} // namespace ox::test
