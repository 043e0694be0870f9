#include "BuildSettings/BuildSettingsServices.h"

namespace ox
{
const std::string* SDevicePreset::FindProperty(std::string_view key) const
{
    if (key.empty())
        return nullptr;
    for (const auto& [name, value] : m_Properties)
    {
        if (name == key)
            return &value;
    }
    return nullptr;
}

const SDevicePreset* SBuildSettingsServices::FindDevicePreset(std::string_view name) const
{
    for (const SDevicePreset& preset : m_DevicePresets)
    {
        if (preset.m_Name == name)
            return &preset;
    }
    return nullptr;
}

SBuildSettingsServices& BuildSettingsServices()
{
    static SBuildSettingsServices services;
    return services;
}
} // namespace ox
