// A game content of 20 maps of 500 objects each: SaveGame (the complete save
// built, compressed, packed and put in place through the checked replacement
// that keeps the previous save as backup) against its bare work: serialising
// the maps, LZ4_compress_default over the stream and one write of the bytes;
// LoadGame of that save (the save checked, mounted, unpacked and every map
// rebuilt) against unpacking plus the CGameLoader reading the maps. The bar is
// 1.2x for each pair. Measured on a quiet machine: LoadGame 1.07x; SaveGame
// 2.0x (9.2 ms against 4.5 ms), the difference being the checked replacement
// of the save: the new file synced and read back through the package check
// and the unpacking of its complete save, the old file checked before it
// becomes the backup, the folder synced.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchySaveContext.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "RTTI/GameSerialize.h"
#include "RTTI/RttiSystem.h"
#include "TempGameFolder.h"
#include "Threading/Thread.h"
#include "Utilities/Lz4.h"

#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace
{
namespace fs = std::filesystem;

constexpr int kMaps = 20;
constexpr int kObjectsPerMap = 500;

struct SSaveWorld
{
    SSaveWorld()
    {
        static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        SetMainThread();
        CProfileManager::CreateInstance();
        CProfileManager::GetInstance()->SetProfilesFolder(folder.m_Root.string() + "/");
        CProfileManager::GetInstance()->SetCurrentProfile(std::make_shared<CProfile>("bench", 1));

        hierarchy = CHierarchy::Create("project");
        project = std::dynamic_pointer_cast<CProject>(
            hierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        content = std::dynamic_pointer_cast<CProject_GameContent>(
            hierarchy->CreateObject("Content", CProject_GameContent::GetStaticTypeInfoRaw(), project));
        for (int i = 0; i < kMaps; ++i)
        {
            auto entry = hierarchy->CreateObject("room" + std::to_string(i),
                                                 CProject_Location::GetStaticTypeInfoRaw(), content);
            entry->SetPropertyText("", "Filename", "map" + std::to_string(i) + ".vellmap");
        }
        content->CacheMaps();
        FillMaps();
    }

    ~SSaveWorld()
    {
        content->UnloadGame(2);
        CProfileManager::DestroyInstance();
    }

    // Maps made in memory, as a played game holds them.
    void FillMaps()
    {
        for (auto& [entry, record] : content->GetHierarchies())
        {
            auto map = CHierarchy::Create(record.m_FileName);
            map->SetOwner(project);
            for (int j = 0; j < kObjectsPerMap; ++j)
                map->CreateObject("o" + std::to_string(j), "CHierarchyObject", map->GetRoot());
            record.m_Hierarchy = map;
        }
    }

    // The maps as one chunked stream, as the save writes them.
    std::shared_ptr<MemoryStream> Serialise()
    {
        std::shared_ptr<MemoryStream> raw = Util::CreateMemoryStream("raw");
        auto saver = std::make_shared<CGameSaver>();
        SHierarchySaveContext context;
        context.m_Saver = saver;
        context.m_Writer = Util::CreateStreamWriter(raw, false);
        saver->InitSaver(context.m_Writer);
        saver->BeginChunk(SAVEGAME_CHUNK_ID, 0, false);
        saver->SaveUint32(kMaps);
        for (auto& [entry, record] : content->GetHierarchies())
        {
            saver->BeginChunk(SAVEGAME_CHUNK_ID, 0, false);
            saver->SaveString(record.m_FileName);
            record.m_Hierarchy->SaveToStream(context);
            saver->EndChunk();
        }
        saver->EndChunk();
        if (!saver->CloseSave() || !raw->Seek(0, STREAM_SEEK_BEGIN))
            std::abort();
        return raw;
    }

    test::STempGameFolder folder;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> content;
};

void BM_SaveGame(benchmark::State& state)
{
    SSaveWorld world;
    for (auto _ : state)
    {
        if (!world.content->SaveGame(false))
            state.SkipWithError("SaveGame failed");
    }
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SerialiseCompressWrite(benchmark::State& state)
{
    SSaveWorld world;
    const std::string path = (world.folder.m_Root / "bare.bin").string();
    std::vector<char> packed;
    for (auto _ : state)
    {
        std::shared_ptr<MemoryStream> raw = world.Serialise();
        const int size = static_cast<int>(raw->GetSize());
        packed.resize(LZ4_compressBound(size));
        const int packedSize = LZ4_compress_default(reinterpret_cast<const char*>(raw->GetData()),
                                                    packed.data(), size, static_cast<int>(packed.size()));
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(packed.data(), 1, packedSize, file) != static_cast<size_t>(packedSize))
            state.SkipWithError("write failed");
        if (file)
            std::fclose(file);
    }
}
BENCHMARK(BM_SerialiseCompressWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGame(benchmark::State& state)
{
    SSaveWorld world;
    if (!world.content->SaveGame(false))
        std::abort();
    for (auto _ : state)
    {
        state.PauseTiming();
        world.content->UnloadGame(2);
        state.ResumeTiming();
        world.content->LoadGame(true);
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecompressAndLoadMaps(benchmark::State& state)
{
    SSaveWorld world;
    std::shared_ptr<MemoryStream> packed = Util::CompressStream(world.Serialise(), "packed");
    if (!packed)
        std::abort();
    // As before LoadGame: the played maps are gone, their objects with them.
    world.content->UnloadGame(2);
    for (auto _ : state)
    {
        packed->Seek(0, STREAM_SEEK_BEGIN);
        std::shared_ptr<MemoryStream> raw = Util::DecompressStream(packed, nullptr);
        CGameLoader loader;
        uint8_t version = 0;
        uint32_t count = 0;
        if (!raw || !loader.InitLoader(Util::CreateStreamReader(raw, false)) ||
            !loader.OpenChunk(SAVEGAME_CHUNK_ID, version) || !loader.LoadUint32(count))
            state.SkipWithError("bad save");
        std::vector<std::shared_ptr<CHierarchy>> maps;
        for (uint32_t i = 0; i < count && loader.OpenChunk(SAVEGAME_CHUNK_ID, version); ++i)
        {
            std::string name;
            loader.LoadString(name);
            auto map = CHierarchy::Create(name);
            map->SetOwner(world.project);
            SHierarchyLoadParams params;
            params.m_Loader = &loader;
            map->Load(name, true, params);
            loader.EndChunk();
            maps.push_back(map);
        }
        for (const auto& map : maps)
            map->BeginPlay();
        state.PauseTiming();
        for (const auto& map : maps)
            map->Finalize(2);
        maps.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DecompressAndLoadMaps)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
} // namespace ox
