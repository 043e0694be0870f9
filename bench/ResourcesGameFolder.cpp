#include "ResourcesGameFolder.h"

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace ox::bench
{
CGameFolder::CGameFolder(const char* prefix)
{
    std::string pattern = "/tmp/" + std::string(prefix) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    m_Root = pattern;
    fs::create_directories(Game());
}

CGameFolder::~CGameFolder()
{
    std::error_code ignored;
    fs::remove_all(m_Root, ignored);
}

std::shared_ptr<CFileSystem> CGameFolder::OpenFileSystem(const std::shared_ptr<CConfig>& config) const
{
    config->SetString("FileSystem.RootPaths", Game().string());
    SFileSystemServices services;
    services.m_Config = config;
    services.m_PreferredLanguages = [](std::vector<std::string>& out) { out = {"en"}; };
    auto fileSystem = std::make_shared<CFileSystem>(std::move(services));
    if (!fileSystem->Initialize(false, false))
        std::abort();
    return fileSystem;
}
} // namespace ox::bench
