// LZ4 stream decompression against the library's bare block loop, compact
// integer reads through the typed reader, and SHA-1.

#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Utilities/Hashing.h"
#include "Utilities/Lz4.h"
#include "Utilities/VarUInt.h"

#include <benchmark/benchmark.h>
#include <lz4.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kPayloadSize = 16u << 20;

// Save-like data: runs, repeated records and noise, so it packs about 2:1.
std::string MakePayload(uint32_t size)
{
    std::mt19937 random(42);
    std::string data;
    data.reserve(size);
    const std::string record = "CObject\x01\x02\x03position\x00\x00\x80\x3F rotation";
    while (data.size() < size)
    {
        switch (random() % 3)
        {
        case 0:
            data.append(random() % 64 + 1, char(random()));
            break;
        case 1:
            data.append(record);
            break;
        default:
            for (int i = 0; i < 32; ++i)
                data.push_back(char(random()));
            break;
        }
    }
    data.resize(size);
    return data;
}

// The blocks of an LZ4 stream: where each packed block starts and its sizes.
struct BlockRef
{
    size_t offset;
    int packed;
    int unpacked;
};

std::vector<BlockRef> ListBlocks(const std::string& stream)
{
    auto u32 = [&](size_t at)
    {
        uint32_t value;
        std::memcpy(&value, stream.data() + at, 4);
        return value;
    };
    std::vector<BlockRef> blocks;
    for (size_t at = 12; at + 8 <= stream.size();)
    {
        const BlockRef block{at + 8, int(u32(at)), int(u32(at + 4))};
        blocks.push_back(block);
        at = block.offset + size_t(block.packed);
    }
    return blocks;
}

std::string CompressedPayload()
{
    const std::string payload = MakePayload(kPayloadSize);
    auto source = ox::Util::CreateMemoryStream(payload.data(), kPayloadSize, false, false, "payload");
    auto packed = ox::Util::CompressStream(source, nullptr);
    return std::string(reinterpret_cast<const char*>(packed->GetData()), packed->GetSize());
}
} // namespace

// Manual time is the stream path; "vs_bare" is how many times longer it takes
// than LZ4_decompress_safe over the same blocks into one preallocated buffer.
static void BM_Lz4StreamDecompress16MiB(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string compressed = CompressedPayload();
    const std::vector<BlockRef> blocks = ListBlocks(compressed);
    std::vector<char> bare(kPayloadSize);
    // Both decompress into memory that is already there, so the figure is the
    // stream's own overhead (framing, checks), not a fresh allocation's page faults.
    std::shared_ptr<ox::IStream> unpacked = ox::Util::CreateMemoryStream("unpacked");
    double streamSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto source = ox::Util::CreateMemoryStream(compressed.data(), uint32_t(compressed.size()), false,
                                                   false, "packed");
        unpacked->Seek(0, ox::STREAM_SEEK_BEGIN);
        if (!ox::Util::DecompressLZ4Stream(source, unpacked))
            state.SkipWithError("decompression failed");
        benchmark::DoNotOptimize(unpacked->GetData());
        const auto middle = Clock::now();

        char* out = bare.data();
        for (const BlockRef& block : blocks)
            out += LZ4_decompress_safe(compressed.data() + block.offset, out, block.packed, block.unpacked);
        benchmark::DoNotOptimize(out);
        const auto end = Clock::now();

        const double stream = std::chrono::duration<double>(middle - start).count();
        streamSeconds += stream;
        bareSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(stream);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPayloadSize);
    state.counters["vs_bare"] = bareSeconds > 0 ? streamSeconds / bareSeconds : 0;
    state.counters["ratio_packed"] = double(compressed.size()) / kPayloadSize;
}
BENCHMARK(BM_Lz4StreamDecompress16MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_ReadVarUInt(benchmark::State& state)
{
    constexpr int kCount = 4096;
    std::mt19937 random(7);
    auto stream = ox::Util::CreateMemoryStream("varuints");
    auto writer = ox::Util::CreateStreamWriter(stream, false);
    for (int i = 0; i < kCount; ++i)
        ox::Util::WriteVarUInt(*writer, uint32_t(random()) >> (random() % 32), 0);
    auto reader = ox::Util::CreateStreamReader(stream, false);
    for (auto _ : state)
    {
        stream->Seek(0, ox::STREAM_SEEK_BEGIN);
        uint32_t sum = 0;
        for (int i = 0; i < kCount; ++i)
        {
            uint32_t value = 0;
            ox::Util::ReadVarUInt(value, *reader);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_ReadVarUInt);

static void BM_Sha1(benchmark::State& state)
{
    const std::string data = MakePayload(uint32_t(state.range(0)));
    uint8_t digest[20];
    for (auto _ : state)
    {
        ox::Util::HashBufferSHA1(digest, data.data(), data.size());
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha1)->Arg(64)->Arg(1 << 20);
