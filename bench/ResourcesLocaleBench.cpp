// Translating keys whose expansions the locale system has already cached, into
// a caller's string that keeps its buffer: the look-up should allocate nothing.

#include "Config/Config.h"
#include "FileSystem/FileSystem.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Localization/DictionaryXml.h"
#include "Localization/ILocaleSystem.h"
#include "Localization/LocaleFactories.h"
#include "ResourcesAllocations.h"
#include "ResourcesGameFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kKeyCount = 4096;

std::string KeyOf(uint32_t index)
{
    return "GAME_TEXT_" + std::to_string(index * 2654435761u % 1000003u) + "_" + std::to_string(index);
}

// Plain texts of a few lengths; every eighth refers to two other keys, so
// that some cached texts are the expansions of references.
ox::TextMap MakeEntries()
{
    ox::TextMap entries;
    for (uint32_t i = 0; i < kKeyCount; ++i)
    {
        std::string text = "Text number " + std::to_string(i) + ": " + std::string(8 + i % 57, 'a' + i % 26);
        if (i % 8 == 0)
            text += " $(" + KeyOf((i + 1) % kKeyCount) + ") and $(" + KeyOf((i + 3) % kKeyCount) + ")";
        entries.emplace(KeyOf(i), std::move(text));
    }
    return entries;
}

// A locale system that has loaded "text.xml" from a temporary game folder
// through the file system, with every key translated once.
struct SLocale
{
    SLocale()
    {
        const ox::TextMap entries = MakeEntries();
        auto stream = ox::Util::CreateMemoryStream("text.xml");
        if (!ox::WriteDictionaryXml(ox::Util::CreateStreamWriter(stream, false), entries))
            std::abort();
        std::ofstream(m_Folder.Game() / "text.xml", std::ios::binary)
            .write(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());

        auto config = std::make_shared<ox::CConfig>("ox-locale-bench-without-config-file");
        ox::SLocaleServices services;
        services.m_FileSystem = m_Folder.OpenFileSystem(config);
        services.m_DeviceDictionaries = [] { return std::string("text.xml"); };
        services.m_ReportFolder = (m_Folder.Root() / "out/").string();
        m_System = ox::CreateLocaleSystem(std::move(services));
        if (!m_System)
            std::abort();

        for (const auto& entry : entries)
        {
            m_Keys.push_back(entry.first);
            std::string text;
            if (!m_System->Translate(entry.first, text, {}))
                std::abort();
            m_LongestText = std::max(m_LongestText, text.size());
        }
    }

    // Declared first, so that it goes last: the locale system reads from it.
    ox::bench::CGameFolder m_Folder{"ox-locale-bench"};
    std::shared_ptr<ox::ILocaleSystem> m_System;
    std::vector<std::string> m_Keys;
    size_t m_LongestText = 0;
};

SLocale& Locale()
{
    static SLocale locale;
    return locale;
}
} // namespace

// Every key of a 4,096-key dictionary, in key order, into one reused string.
// "allocs/translate" should stay 0.
static void BM_LocaleTranslateCached(benchmark::State& state)
{
    SLocale& locale = Locale();
    const ox::TextResolver noResolver;
    std::string out;
    out.reserve(locale.m_LongestText);
    uint64_t translated = 0;
    const uint64_t allocationsBefore = ox::bench::AllocationCount();
    for (auto _ : state)
    {
        for (const std::string& key : locale.m_Keys)
        {
            translated += locale.m_System->Translate(key, out, noResolver);
            benchmark::DoNotOptimize(out.data());
        }
    }
    const uint64_t allocations = ox::bench::AllocationCount() - allocationsBefore;
    const uint64_t calls = uint64_t(state.iterations()) * locale.m_Keys.size();
    if (translated != calls)
        state.SkipWithError("a dictionary key was not found");
    state.SetItemsProcessed(int64_t(calls));
    state.counters["keys"] = double(locale.m_Keys.size());
    state.counters["allocs/translate"] = calls ? double(allocations) / double(calls) : 0.0;
}
BENCHMARK(BM_LocaleTranslateCached)->Unit(benchmark::kMicrosecond);
