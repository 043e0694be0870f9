// Texture loading costs: an LZ4 STEX through the texture loader against a
// bare LZ4 decode of its level (the loader should stay within 1.5 times of
// it), software DXT5 decoding against a copy of its output, and taking a
// texture back from the texture stack against loading it.

#include "Helpers/BlobAllocator.h"
#include "IO/MemoryStream.h"
#include "LowLevel/Null/NullRenderer.h"
#include "LowLevel/PixelConversions.h"
#include "LowLevel/Texture.h"
#include "LowLevel/TextureLoader.h"
#include "Utilities/Lz4.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// A picture with gradients and noise, as textures are: LZ4 packs it partly.
std::vector<uint8_t> MakeTexels(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> texels(size_t(width) * height * 4);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            seed = seed * 1103515245 + 12345;
            uint8_t* texel = &texels[(size_t(y) * width + x) * 4];
            texel[0] = uint8_t(x / 4);
            texel[1] = uint8_t(y / 4);
            texel[2] = uint8_t((seed >> 16) & 0x7);
            texel[3] = 255;
        }
    return texels;
}

struct SPackedStex
{
    std::vector<uint8_t> m_File;
    std::vector<uint8_t> m_Raw;
    uint32_t m_Packed = 0;
};

SPackedStex MakePackedStex(uint32_t width, uint32_t height)
{
    SPackedStex stex;
    stex.m_Raw = MakeTexels(width, height);
    const auto rawSize = uint32_t(stex.m_Raw.size());
    std::vector<uint8_t> packed(ox::Util::LZ4CompressBound(rawSize));
    stex.m_Packed = uint32_t(
        ox::Util::CompressLZ4BlockHC(stex.m_Raw.data(), packed.data(), rawSize, uint32_t(packed.size())));
    std::vector<uint8_t>& file = stex.m_File;
    file.assign(36, 0);
    std::memcpy(file.data(), "STEX", 4);
    file[4] = 1, file[6] = 1;
    PutLE32(file, 12, 28);
    file[16] = uint8_t(width), file[17] = uint8_t(width >> 8);
    file[18] = uint8_t(height), file[19] = uint8_t(height >> 8);
    file[20] = 1; // LZ4
    file[21] = 1; // raw 32-bit
    file[22] = 1;
    PutLE32(file, 28, stex.m_Packed);
    PutLE32(file, 32, rawSize);
    file.insert(file.end(), packed.begin(), packed.begin() + stex.m_Packed);
    PutLE32(file, 8, uint32_t(file.size()));
    return stex;
}

const SPackedStex& Stex1024()
{
    static const SPackedStex stex = MakePackedStex(1024, 1024);
    return stex;
}

void BM_StexLoaderLz4_1024(benchmark::State& state)
{
    const SPackedStex& stex = Stex1024();
    ox::BlobAllocator pool;
    ox::CommonHelpers::IBlobAlloc allocator(&pool);
    for (auto _ : state)
    {
        auto stream = ox::Util::CreateMemoryStream(stex.m_File.data(), uint32_t(stex.m_File.size()), false,
                                                   false, "bench.stex");
        ox::TextureLoader loader;
        loader.Init(stream, "bench.stex", ox::kAllPixelFormats, true);
        ox::sTextureData data;
        if (!loader.LoadTextureData(data, &allocator, false, true))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data.m_Blob.m_data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stex.m_Raw.size()));
}
BENCHMARK(BM_StexLoaderLz4_1024)->Unit(benchmark::kMillisecond);

void BM_BareLz4Decode_1024(benchmark::State& state)
{
    const SPackedStex& stex = Stex1024();
    std::vector<uint8_t> out(stex.m_Raw.size());
    for (auto _ : state)
    {
        ox::Util::DecompressLZ4Block(stex.m_File.data() + 36, out.data(), stex.m_Packed,
                                     uint32_t(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_BareLz4Decode_1024)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> MakeDxt5Blocks(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> blocks(size_t(width / 4) * (height / 4) * 16);
    uint32_t seed = 777;
    for (uint8_t& byte : blocks)
    {
        seed = seed * 1103515245 + 12345;
        byte = uint8_t(seed >> 16);
    }
    return blocks;
}

void BM_Dxt5SoftwareDecode(benchmark::State& state)
{
    const uint32_t size = 1024;
    const std::vector<uint8_t> blocks = MakeDxt5Blocks(size, size);
    std::vector<uint8_t> out(size_t(size) * size * 4);
    for (auto _ : state)
    {
        ox::ConvertDXT5ToRGBA8888(size, size, blocks.data(), blocks.data() + blocks.size(), out.data(),
                                  out.data() + out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["Mpixel/s"] = benchmark::Counter(double(size) * size / 1e6 * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Dxt5SoftwareDecode)->Unit(benchmark::kMillisecond);

void BM_MemcpyOfDxt5Output(benchmark::State& state)
{
    const uint32_t size = 1024;
    const std::vector<uint8_t> source(size_t(size) * size * 4, 0x5A);
    std::vector<uint8_t> out(source.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), source.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["Mpixel/s"] = benchmark::Counter(double(size) * size / 1e6 * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyOfDxt5Output)->Unit(benchmark::kMillisecond);

class CNullRendererFixture
{
public:
    CNullRendererFixture() : m_Renderer(std::make_shared<ox::cNullRenderer>())
    {
        m_Renderer->Init(ox::OsWinData{}, 64, 64);
    }
    ~CNullRendererFixture() { m_Renderer->Shutdown(); }
    ox::cNullRenderer& operator*() { return *m_Renderer; }

private:
    std::shared_ptr<ox::cNullRenderer> m_Renderer;
};

void BM_TextureFromStack(benchmark::State& state)
{
    CNullRendererFixture renderer;
    const SPackedStex& stex = Stex1024();
    auto stream = ox::Util::CreateMemoryStream(stex.m_File.data(), uint32_t(stex.m_File.size()), false, false,
                                               "stacked");
    (*renderer).CreateTexture(stream, "stacked"); // dropped at once: onto the stack
    for (auto _ : state)
    {
        std::shared_ptr<ox::cTexture> texture = (*renderer).GetFromStack("stacked");
        if (!texture)
            state.SkipWithError("not on the stack");
        benchmark::DoNotOptimize(texture.get());
    }
}
BENCHMARK(BM_TextureFromStack)->Unit(benchmark::kMicrosecond);

void BM_TextureFullLoad(benchmark::State& state)
{
    CNullRendererFixture renderer;
    (*renderer).SetTextureMemoryBudget(0); // nothing waits on the stack
    const SPackedStex& stex = Stex1024();
    ox::BlobAllocator pool;
    ox::CommonHelpers::IBlobAlloc allocator(&pool);
    for (auto _ : state)
    {
        auto stream = ox::Util::CreateMemoryStream(stex.m_File.data(), uint32_t(stex.m_File.size()), false,
                                                   false, "loaded");
        std::shared_ptr<ox::cTexture> texture = (*renderer).CreateTexture(stream, "loaded");
        // The device back end reads the pixels too; the null one does not.
        ox::TextureLoader loader;
        loader.Init(stream, "loaded", ox::kAllPixelFormats, true);
        ox::sTextureData data;
        loader.LoadTextureData(data, &allocator, false, false);
        benchmark::DoNotOptimize(texture.get());
        benchmark::DoNotOptimize(data.m_Blob.m_data);
    }
}
BENCHMARK(BM_TextureFullLoad)->Unit(benchmark::kMicrosecond);
} // namespace
