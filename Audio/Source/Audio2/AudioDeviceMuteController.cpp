#include "Audio2/AudioDeviceMuteController.h"
#include <algorithm>

namespace ox
{
void CAudioDeviceMuteController::Mute(const void* source, float seconds)
{
    m_FadeOutSeconds = std::max(m_FadeOutSeconds, seconds);
    if (m_Sources.empty())
    {
        m_FadeInSeconds = 0.0f;
        FadeOut(m_FadeOutSeconds);
    }
    m_Sources.insert(source);
}

void CAudioDeviceMuteController::Unmute(const void* source, float seconds)
{
    m_FadeInSeconds = std::max(m_FadeInSeconds, seconds);
    m_Sources.erase(source);
    if (m_Sources.empty())
    {
        m_FadeOutSeconds = 0.0f;
        FadeIn(m_FadeInSeconds);
    }
}
} // namespace ox
