#include "Widgets/WidgetMediaServices.h"

namespace ox
{
SWidgetMediaServices& WidgetMediaServices()
{
    static SWidgetMediaServices services;
    return services;
}

bool WidgetMusicAvailable()
{
    const auto& available = WidgetMediaServices().m_MusicAvailable;
    return available && available();
}

bool WidgetAudioDisabled()
{
    const auto& disabled = WidgetMediaServices().m_AudioDisabled;
    return disabled && disabled();
}

bool WidgetWideContent()
{
    const auto& wide = WidgetMediaServices().m_WideContent;
    return wide && wide();
}

std::vector<SSoundObjectState> WidgetSoundObjects(ISoundInstance& sound)
{
    std::vector<SSoundObjectState> objects;
    WidgetSoundObjects(sound, objects);
    return objects;
}

void WidgetSoundObjects(ISoundInstance& sound, std::vector<SSoundObjectState>& out)
{
    out.clear();
    if (const auto& list = WidgetMediaServices().m_SoundObjects)
        list(sound, out);
}
} // namespace ox
