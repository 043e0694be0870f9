#include "GameDialogs/OptionsServices.h"

#include "BuildSettings/BuildSettingsServices.h"
#include "GameDialogs/ActiveProfile.h"
#include "Profile/ProfileManager.h"
#include "RTTI/ValueText.h"

namespace ox
{
namespace
{
bool PresetHasHD(const SDevicePreset& preset)
{
    const std::string* value = preset.FindProperty("HD");
    return value && StringToBool(value->c_str(), value->size());
}
} // namespace

std::shared_ptr<CProfile> GetActiveDialogProfile()
{
    auto manager = CProfileManager::GetInstance();
    return manager ? manager->GetActiveProfile() : nullptr;
}

SOptionsServices& OptionsServices()
{
    static SOptionsServices services;
    return services;
}

void SetVoiceoversEnabled(bool enabled)
{
    if (OptionsServices().m_SetVoiceoversEnabled)
        OptionsServices().m_SetVoiceoversEnabled(enabled);
}

void PlayVoiceover(const std::string& name, float volume)
{
    if (OptionsServices().m_PlayVoiceover)
        OptionsServices().m_PlayVoiceover(name, volume);
}

bool IsHDOptionAvailable()
{
    const std::function<bool()>& offered = OptionsServices().m_BuildOffersHD;
    return offered && offered();
}

bool IsHDSupported()
{
    if (!IsHDOptionAvailable() || !OptionsServices().m_CurrentDevicePreset)
        return false;
    const SDevicePreset* current = OptionsServices().m_CurrentDevicePreset();
    return current && PresetHasHD(*current);
}
} // namespace ox
