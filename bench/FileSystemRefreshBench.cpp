// Rebuilding the file map: a data folder of 20,000 loose files, and the same
// number of files in one package.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "FileSystem/PackageCreator.h"
#include "IO/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr uint32_t kFolderCount = 100;
constexpr uint32_t kFilesPerFolder = 200;
constexpr uint32_t kFileCount = kFolderCount * kFilesPerFolder;

std::string FileName(uint32_t folder, uint32_t file)
{
    return "Texture_" + std::to_string(folder) + "_" + std::to_string(file) + ".png";
}

// The data, made once in a temporary folder and removed at exit.
struct SData
{
    SData()
    {
        char pattern[] = "/tmp/ox-vfs-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        m_Root = pattern;
        for (uint32_t folder = 0; folder < kFolderCount; ++folder)
        {
            const fs::path directory = m_Root / "Loose" / "Game" / ("Level" + std::to_string(folder));
            fs::create_directories(directory);
            for (uint32_t file = 0; file < kFilesPerFolder; ++file)
                std::ofstream(directory / FileName(folder, file)) << "x";
        }
        fs::create_directories(m_Root / "Packed");
        auto creator =
            ox::CPackageCreator::Create((m_Root / "Packed" / "Game").string() + ".vlq", false, false);
        for (uint32_t folder = 0; folder < kFolderCount; ++folder)
        {
            for (uint32_t file = 0; file < kFilesPerFolder; ++file)
                creator->AddFile(
                    ox::Util::CreateMemoryStream("x", 1, false, true, FileName(folder, file).c_str()));
        }
        creator->SavePackage();
    }
    ~SData()
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    fs::path m_Root;
};

const SData& Data()
{
    static SData data;
    return data;
}

void RefreshMap(benchmark::State& state, const char* variant)
{
    auto config = std::make_shared<ox::CConfig>("ox-vfs-bench-without-config-file");
    config->SetString("FileSystem.RootPaths", (Data().m_Root / variant / "Game").string());
    uint32_t clock = 1000;
    ox::SFileSystemServices services;
    services.m_Config = config;
    services.m_Clock = [&clock] { return clock; };
    services.m_PreferredLanguages = [](std::vector<std::string>&) {};
    ox::CFileSystem system(std::move(services));
    if (!system.Initialize(false, false) || system.GetFileCount() != kFileCount)
    {
        state.SkipWithError("the data did not map");
        return;
    }
    for (auto _ : state)
    {
        clock += ox::CFileSystem::kRefreshInterval; // past the throttle
        system.RefreshMap();
    }
    if (system.GetFileCount() != kFileCount)
        state.SkipWithError("a refresh lost files");
    state.SetItemsProcessed(int64_t(state.iterations()) * kFileCount);
}

void BM_RefreshMapLooseFiles(benchmark::State& state)
{
    RefreshMap(state, "Loose");
}
BENCHMARK(BM_RefreshMapLooseFiles)->Unit(benchmark::kMillisecond);

void BM_RefreshMapPackage(benchmark::State& state)
{
    RefreshMap(state, "Packed");
}
BENCHMARK(BM_RefreshMapPackage)->Unit(benchmark::kMillisecond);
} // namespace
