#include "Audio2/NullAudioOutput.h"
#include "Audio2/SoftwareMixer.h"
#include "Utilities/Utilities.h"
#include <algorithm>

namespace ox
{
NullAudioOutput::NullAudioOutput(EPacing pacing) : m_Pacing(pacing), m_LastTime(Util::GetTimeMilliseconds())
{
}

uint32_t NullAudioOutput::GetFramesWanted()
{
    if (m_Pacing == EPacing::KernelClock)
    {
        uint32_t now = Util::GetTimeMilliseconds();
        uint32_t elapsed = now - m_LastTime; // the clock wraps: compare by difference
        m_LastTime = now;
        m_Owed += uint64_t(elapsed) * (CSoftwareMixer::kOutputRate / 1000);
    }
    return uint32_t(std::min<uint64_t>(m_Owed, UINT32_MAX));
}

void NullAudioOutput::Submit(const float* stereo, uint32_t frames)
{
    m_Owed -= std::min<uint64_t>(m_Owed, frames);
    if (m_Capture)
        m_Captured.insert(m_Captured.end(), stereo, stereo + size_t(frames) * 2);
}
} // namespace ox
