#pragma once
// The decoders' output format record, with the field layout of the Windows PCM
// wave-format structure; the secondary buffers take it as their format.
#include <cstdint>

namespace ox
{
inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX
{
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};
} // namespace ox
