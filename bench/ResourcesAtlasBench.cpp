// Look-ups in the texture atlas table: 4,096 textures in four atlas images,
// loaded from an "atlas.xml" in a temporary game folder.

#include "Atlas/VellAtlasManager.h"
#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "ResourcesAllocations.h"
#include "ResourcesGameFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kAtlasCount = 4;
constexpr uint32_t kSlotsPerSide = 32; // 32 x 32 slots of 64 pixels per 2048-pixel atlas
constexpr uint32_t kSlot = 64;
constexpr uint32_t kTextureCount = kAtlasCount * kSlotsPerSide * kSlotsPerSide;

std::string NameOf(uint32_t index)
{
    static const char* const kFolders[] = {"ui/menu/", "ui/hud/", "levels/forest/", "levels/cave/", "fx/"};
    return std::string(kFolders[index % 5]) + "sprite_" + std::to_string(index * 2654435761u % 1000003u) +
           "_" + std::to_string(index) + ".png";
}

std::string AtlasXml()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<AtlasData>\n<AtlasPack>\n";
    uint32_t index = 0;
    for (uint32_t atlas = 0; atlas < kAtlasCount; ++atlas)
    {
        xml += "<AtlasTexture filename=\"atlas" + std::to_string(atlas) + ".png\">\n";
        for (uint32_t slot = 0; slot < kSlotsPerSide * kSlotsPerSide; ++slot, ++index)
        {
            const uint32_t left = slot % kSlotsPerSide * kSlot;
            const uint32_t top = slot / kSlotsPerSide * kSlot;
            // Packed textures keep a pixel of padding; every fifth lies turned.
            xml += "<Texture filename=\"" + NameOf(index) +
                   "\" atlas_width=\"2048\" atlas_height=\"2048\" left=\"" + std::to_string(left) +
                   "\" right=\"" + std::to_string(left + kSlot - 2) + "\" top=\"" + std::to_string(top) +
                   "\" bottom=\"" + std::to_string(top + kSlot - 2) + "\" flipped=\"" +
                   (index % 5 == 0 ? "true" : "false") + "\" uni_width=\"64\" uni_height=\"64\"/>\n";
        }
        xml += "</AtlasTexture>\n";
    }
    return xml + "</AtlasPack>\n</AtlasData>\n";
}

// The manager with every texture loaded; the names as a caller passes them.
struct SAtlases
{
    SAtlases()
    {
        std::ofstream(m_Folder.Game() / "atlas.xml", std::ios::binary) << AtlasXml();

        auto config = std::make_shared<ox::CConfig>("ox-atlas-bench-without-config-file");
        ox::SAtlasManagerServices services;
        services.m_Config = config;
        services.m_FileSystem = m_Folder.OpenFileSystem(config);
        m_Manager = std::make_unique<ox::CVellAtlasManager>(std::move(services));
        m_Manager->LoadAtlases();

        for (uint32_t i = 0; i < kTextureCount; ++i)
        {
            m_Names.push_back(NameOf(i));
            m_MissingNames.push_back(NameOf(i) + ".dds");
            if (!m_Manager->HasTexture(m_Names.back()))
                std::abort();
        }
    }

    // Declared first, so that it goes last: the manager reads from it.
    ox::bench::CGameFolder m_Folder{"ox-atlas-bench"};
    std::unique_ptr<ox::CVellAtlasManager> m_Manager;
    std::vector<std::string> m_Names;
    std::vector<std::string> m_MissingNames;
};

const SAtlases& Atlases()
{
    static const SAtlases atlases;
    return atlases;
}

// Runs lookUp(name) for every name per iteration and reports look-ups per
// second and the allocations they made.
template <typename LookUp>
void Run(benchmark::State& state, const std::vector<std::string>& names, LookUp lookUp)
{
    const uint64_t allocationsBefore = ox::bench::AllocationCount();
    for (auto _ : state)
    {
        for (const std::string& name : names)
            lookUp(name);
    }
    const uint64_t allocations = ox::bench::AllocationCount() - allocationsBefore;
    const uint64_t lookUps = uint64_t(state.iterations()) * names.size();
    state.SetItemsProcessed(int64_t(lookUps));
    state.counters["allocs/lookup"] = lookUps ? double(allocations) / double(lookUps) : 0.0;
}
} // namespace

// The atlas rectangle of each of the 4,096 textures.
static void BM_AtlasGetUVRect(benchmark::State& state)
{
    const SAtlases& atlases = Atlases();
    Run(state, atlases.m_Names,
        [&](const std::string& name) { benchmark::DoNotOptimize(atlases.m_Manager->GetUVRect(name)); });
}
BENCHMARK(BM_AtlasGetUVRect)->Unit(benchmark::kMicrosecond);

// Names without an entry ("<texture>.dds"): the search and the default rectangle.
static void BM_AtlasGetUVRectMissing(benchmark::State& state)
{
    const SAtlases& atlases = Atlases();
    Run(state, atlases.m_MissingNames,
        [&](const std::string& name) { benchmark::DoNotOptimize(atlases.m_Manager->GetUVRect(name)); });
}
BENCHMARK(BM_AtlasGetUVRectMissing)->Unit(benchmark::kMicrosecond);

// A sub-rectangle of each texture mapped into its atlas.
static void BM_AtlasTransformUV(benchmark::State& state)
{
    const SAtlases& atlases = Atlases();
    const ox::UVRect in{0.25f, 0.0f, 0.75f, 0.5f};
    ox::UVRect out{};
    Run(state, atlases.m_Names,
        [&](const std::string& name)
        {
            atlases.m_Manager->TransformUV(out, name, in);
            benchmark::DoNotOptimize(out);
        });
}
BENCHMARK(BM_AtlasTransformUV)->Unit(benchmark::kMicrosecond);

// Everything about each texture, the atlas name copied into a reused string.
static void BM_AtlasGetTextureInfo(benchmark::State& state)
{
    const SAtlases& atlases = Atlases();
    std::string atlas;
    atlas.reserve(32);
    ox::UVRect rect{};
    bool turned = false;
    uint32_t width = 0, height = 0, unifiedWidth = 0, unifiedHeight = 0;
    uint64_t found = 0;
    Run(state, atlases.m_Names,
        [&](const std::string& name)
        {
            found += atlases.m_Manager->GetTextureInfo(name, atlas, rect, turned, width, height, unifiedWidth,
                                                       unifiedHeight);
            benchmark::DoNotOptimize(rect);
        });
    if (found != uint64_t(state.iterations()) * atlases.m_Names.size())
        state.SkipWithError("a texture was not found");
}
BENCHMARK(BM_AtlasGetTextureInfo)->Unit(benchmark::kMicrosecond);
