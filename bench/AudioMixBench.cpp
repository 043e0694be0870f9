// The software mixer: 32 voices of 44.1 kHz 16-bit stereo resampled into 1,024
// frames at 48 kHz, against a bare loop doing the same arithmetic (the bar is
// 1.2 times it). Reports nanoseconds per voice-frame.

#include "Audio2/SoftwareMixer.h"
#include "Audio2/VirtualSecondaryBuffer.h"
#include "Audio2/WaveFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int kVoices = 32;
constexpr uint32_t kFrames = 1024;
constexpr uint32_t kVoiceFrames = 44100;

std::vector<int16_t> Samples()
{
    std::vector<int16_t> samples(kVoiceFrames * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(10000 * std::sin(double(i) * 0.01));
    return samples;
}

void Report(benchmark::State& state)
{
    state.counters["ns_per_voice_frame"] =
        benchmark::Counter(double(state.iterations()) * kVoices * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixerVoices(benchmark::State& state)
{
    static const std::vector<int16_t> samples = Samples();
    ox::WAVEFORMATEX format;
    format.wFormatTag = ox::WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 44100 * 4;
    ox::CSoftwareMixer mixer;
    std::vector<std::shared_ptr<ox::CVirtualSecondaryBuffer>> voices;
    for (int v = 0; v < kVoices; ++v)
    {
        auto voice = mixer.CreateBuffer(format, kVoiceFrames * 4);
        uint8_t* data = nullptr;
        uint32_t length = 0;
        voice->Lock(0, kVoiceFrames * 4, data, length);
        std::memcpy(data, samples.data(), length);
        voice->SetVolume(-600);
        voice->SetPan(v * 100 - 1600);
        voice->SetCurrentPosition(uint32_t(v) * 400);
        voice->Play(true);
        voices.push_back(voice);
    }
    std::vector<float> out(kFrames * 2);
    for (auto _ : state)
    {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_MixerVoices);

// The same work written plainly: linear interpolation of two 16-bit channels,
// two gains, a looping position.
void BM_BareMixLoop(benchmark::State& state)
{
    static const std::vector<int16_t> samples = Samples();
    std::vector<double> positions(kVoices);
    for (int v = 0; v < kVoices; ++v)
        positions[size_t(v)] = v * 100.0;
    std::vector<float> out(kFrames * 2);
    const double step = 44100.0 / 48000.0;
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v)
        {
            double position = positions[size_t(v)];
            const float left = 0.5f, right = 0.4f;
            for (uint32_t i = 0; i < kFrames; ++i)
            {
                uint32_t index = uint32_t(position);
                float frac = float(position - index);
                uint32_t next = index + 1 < kVoiceFrames ? index + 1 : 0;
                float l0 = samples[2 * index] * (1.0f / 32768), l1 = samples[2 * next] * (1.0f / 32768);
                float r0 = samples[2 * index + 1] * (1.0f / 32768),
                      r1 = samples[2 * next + 1] * (1.0f / 32768);
                out[2 * i] += (l0 + (l1 - l0) * frac) * left;
                out[2 * i + 1] += (r0 + (r1 - r0) * frac) * right;
                position += step;
                if (position >= kVoiceFrames)
                    position = std::fmod(position, double(kVoiceFrames));
            }
            positions[size_t(v)] = position;
        }
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_BareMixLoop);
} // namespace
