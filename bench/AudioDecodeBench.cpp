// Decoders against bare loops over the same bytes: a Vorbis sound read in
// refill blocks against ov_read, a wave refill against memcpy, and ALAC and
// IMA4 in multiples of real time.

#include "Audio2/CaffDecoder.h"
#include "Audio2/VorbisDecoder.h"
#include "Audio2/WaveDecoder.h"
#include "Audio2/WaveFormat.h"
#include "MemoryAudioFile.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kRefillBytes = 131072;

std::vector<uint8_t> Media(const char* name)
{
    std::ifstream in(std::string(OX_AUDIO_MEDIA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes the whole sound in refill blocks; reports decoded seconds per second.
void DecodeWhole(benchmark::State& state, ox::IDecoder& decoder, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> block(kRefillBytes);
    double seconds = 0;
    for (auto _ : state)
    {
        auto file = std::make_shared<ox::test::CMemoryAudioFile>(bytes.data(), bytes.size());
        if (!decoder.Init(file))
        {
            state.SkipWithError("cannot open the sound");
            return;
        }
        uint32_t delivered = 0;
        while (decoder.Read(block.data(), kRefillBytes, delivered) && delivered > 0)
            benchmark::DoNotOptimize(block.data());
        seconds += double(decoder.GetSize()) / decoder.GetFormat()->nAvgBytesPerSec;
        decoder.Close();
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void BM_VorbisDecoderRefills(benchmark::State& state)
{
    static const std::vector<uint8_t> bytes = Media("noise.ogg");
    ox::cVorbisDecoder decoder;
    DecodeWhole(state, decoder, bytes);
}
BENCHMARK(BM_VorbisDecoderRefills)->Unit(benchmark::kMillisecond);

size_t BareRead(void* buffer, size_t size, size_t count, void* source)
{
    return size_t(static_cast<ox::IAudioFile*>(source)->Read(buffer, int(size * count)));
}
int BareSeek(void* source, ogg_int64_t offset, int origin)
{
    return static_cast<ox::IAudioFile*>(source)->Seek(int(offset), origin);
}
long BareTell(void* source)
{
    return static_cast<ox::IAudioFile*>(source)->GetPosition();
}

// The library's own loop over the same bytes: the bar is 1.1 times this.
void BM_VorbisBareOvRead(benchmark::State& state)
{
    static const std::vector<uint8_t> bytes = Media("noise.ogg");
    std::vector<char> block(kRefillBytes);
    const ov_callbacks callbacks = {BareRead, BareSeek, nullptr, BareTell};
    double seconds = 0;
    for (auto _ : state)
    {
        ox::test::CMemoryAudioFile file(bytes.data(), bytes.size());
        OggVorbis_File vorbis;
        if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) < 0)
        {
            state.SkipWithError("cannot open the sound");
            return;
        }
        long read = 0;
        while ((read = ov_read(&vorbis, block.data(), int(block.size()), 0, 2, 1, nullptr)) > 0)
            benchmark::DoNotOptimize(block.data());
        seconds += double(ov_time_total(&vorbis, -1));
        ov_clear(&vorbis);
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VorbisBareOvRead)->Unit(benchmark::kMillisecond);

void BM_AlacDecode(benchmark::State& state)
{
    static const std::vector<uint8_t> bytes = Media("alac16s.caf");
    ox::cCaffDecoder decoder;
    DecodeWhole(state, decoder, bytes);
}
BENCHMARK(BM_AlacDecode)->Unit(benchmark::kMicrosecond);

void BM_Ima4Decode(benchmark::State& state)
{
    static const std::vector<uint8_t> bytes = Media("ima4s.caf");
    ox::cCaffDecoder decoder;
    DecodeWhole(state, decoder, bytes);
}
BENCHMARK(BM_Ima4Decode)->Unit(benchmark::kMicrosecond);

// A wave file of 1 MiB of sound in memory.
std::vector<uint8_t> BigWave()
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A',  'V',  'E', 'f',  'm',  't',
                                ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0x44, 0xAC, 0,   0,    0x10, 0xB1,
                                2,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0x10, 0};
    out.resize(out.size() + (1u << 20), 0x11);
    return out;
}

// One refill block from a wave sound: the bar is 1.1 times a memcpy.
void BM_WaveRefill(benchmark::State& state)
{
    static const std::vector<uint8_t> bytes = BigWave();
    ox::cWaveDecoder decoder;
    decoder.Init(std::make_shared<ox::test::CMemoryAudioFile>(bytes.data(), bytes.size()));
    std::vector<uint8_t> block(kRefillBytes);
    uint32_t position = 0;
    for (auto _ : state)
    {
        uint32_t delivered = 0;
        decoder.Seek(position);
        decoder.Read(block.data(), kRefillBytes, delivered);
        benchmark::DoNotOptimize(block.data());
        position = (position + kRefillBytes) % (1u << 20);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRefillBytes);
}
BENCHMARK(BM_WaveRefill);

void BM_WaveRefillMemcpy(benchmark::State& state)
{
    static const std::vector<uint8_t> bytes = BigWave();
    std::vector<uint8_t> block(kRefillBytes);
    uint32_t position = 0;
    for (auto _ : state)
    {
        std::memcpy(block.data(), bytes.data() + 44 + position, kRefillBytes);
        benchmark::DoNotOptimize(block.data());
        position = (position + kRefillBytes) % (1u << 20);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRefillBytes);
}
BENCHMARK(BM_WaveRefillMemcpy);
} // namespace
