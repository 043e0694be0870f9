// Image look-ups by name: 10,000 GetLocked hits on a manager of 500 images,
// against a std::unordered_map of the same names under a std::mutex doing the
// same case-folding the manager needs (names from data ignore case). The
// manager should stay within 1.5 times of it.

#include "Interfaces/Resources/GfxImage.h"
#include "Interfaces/Resources/RendererUtils.h"
#include "ResourceManagers/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using namespace ox;

constexpr int kImages = 500;
constexpr int kLookups = 10000;

// Every name a placeholder, so no file or renderer is needed.
class CBenchImageManager final : public CResourceManager<CGfxImage>
{
public:
    CBenchImageManager() : CResourceManager("CResourceManager<class CGfxImage>::~CResourceManager") {}
    ResourcePtr Create(const std::string&) override { return CGfxImage::CreatePlaceholder(); }
};

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < kImages; ++i)
        names.push_back("Scenes/Chapter" + std::to_string(i % 7) + "/Props/Item_" + std::to_string(i) +
                        ".PNG");
    return names;
}

void ImageManagerGetLocked(benchmark::State& state)
{
    const std::vector<std::string> names = Names();
    CBenchImageManager manager;
    for (const std::string& name : names)
        manager.GetLocked(name);
    for (auto _ : state)
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(manager.GetLocked(names[static_cast<size_t>(i * 7919 % kImages)]));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(ImageManagerGetLocked);

void UnorderedMapUnderMutex(benchmark::State& state)
{
    const std::vector<std::string> names = Names();
    std::unordered_map<std::string, std::shared_ptr<CGfxImage>> map;
    std::mutex lock;
    for (const std::string& name : names)
        map[Util::ToLower(name)] = CGfxImage::CreatePlaceholder();
    for (auto _ : state)
        for (int i = 0; i < kLookups; ++i)
        {
            std::lock_guard guard(lock);
            const auto found = map.find(Util::ToLower(names[static_cast<size_t>(i * 7919 % kImages)]));
            benchmark::DoNotOptimize(found == map.end() ? nullptr : found->second);
        }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(UnorderedMapUnderMutex);
} // namespace
