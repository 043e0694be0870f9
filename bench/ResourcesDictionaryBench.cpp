// Reading a 20 MB dictionary spreadsheet, made once in memory by the
// dictionary writer, with the dictionary reader.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Localization/DictionaryXml.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr size_t kDocumentSize = size_t(20) << 20;

// Texts of a game's dictionary: words of several scripts, markup and quotes
// the writer must encode, references to other keys.
const char* const kWords[] = {
    "the",    "level", "press",  "start",  "to",        "continue",       "collect",       "all",    "stars",
    "before", "time",  "runs",   "out",    "\"Bonus\"", "Tom & Jerry",    "<b>new</b>",    "Zażółć", "gęślą",
    "jaźń",   "Größe", "Straße", "日本語", "ゲーム",    "$(PLAYER_NAME)", "$(json:title)", "100%",   "x2"};

std::string KeyOf(uint32_t index)
{
    static const char* const kAreas[] = {"MENU", "LEVEL", "DIALOG", "SHOP", "ACHIEVEMENT", "TUTORIAL"};
    return std::string(kAreas[index % 6]) + "_" + std::to_string(index / 6) + "_TEXT";
}

ox::TextMap MakeEntries(uint32_t count)
{
    std::mt19937 random(20240611u);
    ox::TextMap entries;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string text;
        const uint32_t words = 3 + random() % 38;
        for (uint32_t w = 0; w < words; ++w)
        {
            if (w)
                text += ' ';
            text += kWords[random() % std::size(kWords)];
        }
        entries.emplace(KeyOf(i), std::move(text));
    }
    return entries;
}

std::string Write(const ox::TextMap& entries)
{
    auto stream = ox::Util::CreateMemoryStream("text.xml");
    if (!ox::WriteDictionaryXml(ox::Util::CreateStreamWriter(stream, false), entries))
        std::abort();
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

struct SDocument
{
    SDocument()
    {
        // The entry count that fills the size, from the bytes a sample takes.
        constexpr uint32_t kSample = 2000;
        const size_t sampleSize = Write(MakeEntries(kSample)).size();
        m_Entries = uint32_t(kDocumentSize / (sampleSize / kSample)) + 1;
        m_Text = Write(MakeEntries(m_Entries));
    }

    uint32_t m_Entries = 0;
    std::string m_Text;
};

const SDocument& Document()
{
    static const SDocument document;
    return document;
}
} // namespace

// The whole document into a key -> text map, as loading a dictionary file
// does: the XML events, the checks of the spreadsheet structure and the
// decoding of every key and text. Freeing the map is left out of the time.
static void BM_DictionaryReadXml(benchmark::State& state)
{
    const SDocument& document = Document();
    ox::TextMap out;
    for (auto _ : state)
    {
        auto stream = ox::Util::CreateMemoryStream(document.m_Text.data(), uint32_t(document.m_Text.size()),
                                                   false, false, "text.xml");
        const bool read = ox::ReadDictionaryXml(ox::Util::CreateStreamReader(stream, false), out);
        state.PauseTiming();
        if (!read || out.size() != document.m_Entries)
        {
            state.SkipWithError("the dictionary did not read back whole");
            break;
        }
        out.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.m_Text.size()));
    state.counters["entries"] = double(document.m_Entries);
    state.counters["MB"] = double(document.m_Text.size()) / double(1 << 20);
}
BENCHMARK(BM_DictionaryReadXml)->Unit(benchmark::kMillisecond);
