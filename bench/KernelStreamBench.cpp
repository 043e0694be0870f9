#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"

#include <benchmark/benchmark.h>

#include <vector>

// Typed u32 reads from a memory stream over a caller's buffer: the inner loop
// of every chunk loader.
static void BM_ReadU32FromMemoryStream(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    std::vector<uint8_t> bytes(size_t(count) * 4, 0x5A);
    auto stream = ox::Util::CreateMemoryStream(bytes.data(), uint32_t(bytes.size()), false, false, "bench");
    auto reader = ox::Util::CreateStreamReader(stream, false);
    for (auto _ : state)
    {
        stream->Seek(0, ox::STREAM_SEEK_BEGIN);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t value = 0;
            reader->Read(value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.SetBytesProcessed(int64_t(state.iterations()) * count * 4);
}
BENCHMARK(BM_ReadU32FromMemoryStream)->Arg(4096);

// Length-prefixed strings of a few dozen bytes, as field names are stored.
static void BM_ReadShortStrings(benchmark::State& state)
{
    auto stream = ox::Util::CreateMemoryStream("bench");
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    for (int i = 0; i < 1024; ++i)
        writer->Write(std::string("Group.FieldName") + std::to_string(i));
    auto reader = ox::Util::CreateStreamReader(stream, false);
    std::string text;
    for (auto _ : state)
    {
        stream->Seek(0, ox::STREAM_SEEK_BEGIN);
        for (int i = 0; i < 1024; ++i)
            reader->Read(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_ReadShortStrings);
