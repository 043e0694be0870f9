// FindObject is on the path of every reference lock: one probe of the
// object table, compared with an unlocked std::unordered_map holding the
// same keys (target: at most twice its time). StringToColor, read for every
// colour of every loaded object, against four strtof calls on the same texts
// (target: at most 1.5 times).

#include "Core/ObjectRegistry.h"
#include "Core/StringUtils.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr size_t kObjects = 100000;

struct SRegistryFixture
{
    std::vector<std::shared_ptr<ox::CHierarchyObject>> objects;
    std::vector<ox::VELL_GUID> lookups; // the keys in a shuffled order
    std::unordered_map<ox::VELL_GUID, std::shared_ptr<ox::CHierarchyObject>, ox::VellGuidIdentityHash,
                       ox::VellGuidIdentityEqual>
        map;

    SRegistryFixture()
    {
        static const bool registered = ox::CRTTISystem::Get()->_RegisterStaticTypes();
        (void)registered;
        ox::ObjectTable::Clear();
        for (size_t i = 0; i < kObjects; ++i)
        {
            const ox::VELL_GUID guid = ox::NewVellGuid();
            auto object = std::static_pointer_cast<ox::CHierarchyObject>(
                ox::CHierarchyObject::GetStaticTypeInfo()->CreateInstance(guid, "o"));
            ox::ObjectRegistry::RegisterObject(*object);
            map.emplace(guid, object);
            objects.push_back(object);
            lookups.push_back(guid);
        }
        for (size_t i = lookups.size() - 1; i > 0; --i)
            std::swap(lookups[i], lookups[(i * 2654435761u) % (i + 1)]);
    }
};

SRegistryFixture& Fixture()
{
    static SRegistryFixture fixture;
    return fixture;
}

void BM_FindObject(benchmark::State& state)
{
    SRegistryFixture& fixture = Fixture();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ox::ObjectRegistry::FindObject(fixture.lookups[i]));
        i = i + 1 == kObjects ? 0 : i + 1;
    }
}
BENCHMARK(BM_FindObject);

void BM_UnorderedMapFind(benchmark::State& state)
{
    SRegistryFixture& fixture = Fixture();
    size_t i = 0;
    for (auto _ : state)
    {
        const auto found = fixture.map.find(fixture.lookups[i]);
        std::shared_ptr<ox::CHierarchyObject> copy = found != fixture.map.end() ? found->second : nullptr;
        benchmark::DoNotOptimize(copy);
        i = i + 1 == kObjects ? 0 : i + 1;
    }
}
BENCHMARK(BM_UnorderedMapFind);

std::vector<std::string> ColorTexts()
{
    std::vector<std::string> texts;
    texts.reserve(1000000);
    for (int i = 0; i < 1000000; ++i)
        texts.push_back(ox::Util::FormatStatic("%g:%g:%g:%g", i % 256 / 255.0, (i * 7) % 256 / 255.0,
                                               (i * 13) % 256 / 255.0, 1.0));
    return texts;
}

void BM_StringToColor(benchmark::State& state)
{
    static const std::vector<std::string> texts = ColorTexts();
    for (auto _ : state)
    {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(ox::StringToColor(text.data(), text.size()));
    }
}
BENCHMARK(BM_StringToColor)->Unit(benchmark::kMillisecond);

void BM_FourStrtof(benchmark::State& state)
{
    static const std::vector<std::string> texts = ColorTexts();
    for (auto _ : state)
    {
        for (const std::string& text : texts)
        {
            char* end = nullptr;
            ox::color value;
            value.r = std::strtof(text.c_str(), &end);
            value.g = std::strtof(end + 1, &end);
            value.b = std::strtof(end + 1, &end);
            value.a = std::strtof(end + 1, &end);
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(BM_FourStrtof)->Unit(benchmark::kMillisecond);
} // namespace
