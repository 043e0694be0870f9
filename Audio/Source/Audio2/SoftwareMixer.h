#pragma once
// Sums the playing secondary buffers into float32 stereo at 48 kHz. It runs in
// the worker's pass under the audio system's lock.
#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CVirtualSecondaryBuffer;
struct WAVEFORMATEX;

class CSoftwareMixer
{
public:
    static constexpr uint32_t kOutputRate = 48000;

    std::shared_ptr<CVirtualSecondaryBuffer> CreateBuffer(const WAVEFORMATEX& format, uint32_t bytes);
    std::shared_ptr<CVirtualSecondaryBuffer> DuplicateBuffer(const CVirtualSecondaryBuffer& buffer);
    // Writes frames of interleaved stereo (silence when nothing plays).
    void Render(float* stereo, uint32_t frames);

private:
    std::vector<std::weak_ptr<CVirtualSecondaryBuffer>> m_Buffers;
};
} // namespace ox
