#include "Audio2/SoftwareMixer.h"
#include "Audio2/VirtualSecondaryBuffer.h"
#include <algorithm>

namespace ox
{
std::shared_ptr<CVirtualSecondaryBuffer> CSoftwareMixer::CreateBuffer(const WAVEFORMATEX& format,
                                                                      uint32_t bytes)
{
    std::shared_ptr<CVirtualSecondaryBuffer> buffer = CVirtualSecondaryBuffer::Create(format, bytes);
    if (buffer)
        m_Buffers.push_back(buffer);
    return buffer;
}

std::shared_ptr<CVirtualSecondaryBuffer>
CSoftwareMixer::DuplicateBuffer(const CVirtualSecondaryBuffer& buffer)
{
    std::shared_ptr<CVirtualSecondaryBuffer> copy = buffer.Duplicate();
    m_Buffers.push_back(copy);
    return copy;
}

void CSoftwareMixer::Render(float* stereo, uint32_t frames)
{
    std::fill(stereo, stereo + size_t(frames) * 2, 0.0f);
    size_t kept = 0;
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        std::shared_ptr<CVirtualSecondaryBuffer> buffer = m_Buffers[i].lock();
        if (!buffer)
            continue;
        buffer->MixInto(stereo, frames, kOutputRate);
        m_Buffers[kept++] = m_Buffers[i];
    }
    m_Buffers.resize(kept);
}
} // namespace ox
