#include "Audio/Music/AVSyncTimer.h"
#include "Audio/Music/MusicManager.h"
#include "Audio/SoundServices.h"
#include "Audio2/AudioDevice.h"
#include <algorithm>

namespace ox
{
float CAVSyncTimer::GetTime()
{
    auto manager = CMusicManager::GetInstance();
    if (!manager)
        return 0.0f;
    return std::max(0.0f, manager->GetSongPosition() + m_Offset);
}

bool CAVSyncTimer::IsValid()
{
    const auto& deviceOf = SoundServices().m_AudioDevice;
    auto device = deviceOf ? deviceOf() : nullptr;
    return !device || !device->IsSuspended();
}
} // namespace ox
