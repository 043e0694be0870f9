// Decoding a 2048 x 2048 photo-like JPEG and PNG through the kernel's front
// ends (libjpeg-turbo, libspng) against stb_image on the same files. The
// images are made at start-up; stb_image_write encodes them.

#include "Utilities/ImageDecoder.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <random>
#include <vector>

namespace
{
constexpr int kSide = 2048;

// Smooth shading in every channel, a few hard edges and fine grain, so that
// neither encoder finds it unusually easy.
std::vector<uint8_t> MakePhoto()
{
    std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            const double u = x / double(kSide);
            const double v = y / double(kSide);
            const double shade[3] = {
                0.5 + 0.4 * std::sin(6.0 * u + 2.0 * v) * std::cos(3.0 * v),
                0.5 + 0.4 * std::sin(4.0 * v - 3.0 * u + 1.0),
                0.5 + 0.3 * std::cos(9.0 * u * v + 0.5) + ((x / 256 + y / 256) % 2 ? 0.1 : -0.1),
            };
            uint8_t* pixel = &rgb[(static_cast<size_t>(y) * kSide + x) * 3];
            for (int channel = 0; channel < 3; ++channel)
            {
                const int level = static_cast<int>(shade[channel] * 255.0) + grain(random);
                pixel[channel] = static_cast<uint8_t>(std::clamp(level, 0, 255));
            }
        }
    }
    return rgb;
}

void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

struct Files
{
    std::vector<uint8_t> jpeg;
    std::vector<uint8_t> png;
};

const Files& TestFiles()
{
    static const Files files = []
    {
        // Every decode allocates tens of megabytes. Kept in the process, they
        // are not mapped afresh each time, so the figures show decoding rather
        // than the host's page faults (very costly on virtual machines).
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        const std::vector<uint8_t> photo = MakePhoto();
        Files made;
        // Quality 90: stb_image_write subsamples the chroma 4:2:0, as most cameras do.
        stbi_write_jpg_to_func(Append, &made.jpeg, kSide, kSide, 3, photo.data(), 90);
        stbi_write_png_to_func(Append, &made.png, kSide, kSide, 3, photo.data(), kSide * 3);
        return made;
    }();
    return files;
}

void DecodeWithKernel(benchmark::State& state, const std::vector<uint8_t>& file)
{
    for (auto _ : state)
    {
        std::vector<uint8_t> pixels;
        ox::Util::ImageVectorOutputBuffer<uint8_t> output(pixels);
        ox::Util::ImageInfo info;
        if (!ox::Util::DecodeImage(file.data(), file.size(), output, info, 3))
        {
            state.SkipWithError("the kernel did not decode the file");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 3);
}

// stb_image as the front ends used it: its pixels are copied into the
// caller's buffer, as the kernel's decode does with those of its decoders.
void DecodeWithStb(benchmark::State& state, const std::vector<uint8_t>& file)
{
    for (auto _ : state)
    {
        int width = 0, height = 0, channels = 0;
        stbi_uc* decoded =
            stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3);
        if (decoded == nullptr)
        {
            state.SkipWithError("stb_image did not decode the file");
            break;
        }
        std::vector<uint8_t> pixels;
        ox::Util::ImageVectorOutputBuffer<uint8_t> output(pixels);
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
        output.Resize(bytes);
        std::memcpy(output.Data(), decoded, bytes);
        stbi_image_free(decoded);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 3);
}

void BM_ImageDecodeJpegKernel(benchmark::State& state)
{
    DecodeWithKernel(state, TestFiles().jpeg);
}
void BM_ImageDecodeJpegStb(benchmark::State& state)
{
    DecodeWithStb(state, TestFiles().jpeg);
}
void BM_ImageDecodePngKernel(benchmark::State& state)
{
    DecodeWithKernel(state, TestFiles().png);
}
void BM_ImageDecodePngStb(benchmark::State& state)
{
    DecodeWithStb(state, TestFiles().png);
}
} // namespace

BENCHMARK(BM_ImageDecodeJpegKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDecodeJpegStb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDecodePngKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageDecodePngStb)->Unit(benchmark::kMillisecond);
