#pragma once

// What the build settings ask of the engine around them: the device presets
// of the porting manager, the current profile's handedness, the file system
// that the fonts file is read from and written to, and the message box of the
// editor buttons. The engine core fills this in when it starts; until then,
// and in tests, the defaults answer as an engine without presets, profiles,
// file system or windows would.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox
{
class IFileSystem;

// One device preset: its name, its platform code (EBuildPlatform) and its
// "key = value" properties.
struct SDevicePreset
{
    std::string m_Name;
    int32_t m_Platform = 0;
    std::vector<std::pair<std::string, std::string>> m_Properties;

    // The value of the property, or null when the preset has none of that key.
    const std::string* FindProperty(std::string_view key) const;
};

struct SBuildSettingsServices
{
    // Every device preset, in table order.
    std::vector<SDevicePreset> m_DevicePresets;
    // A profile manager exists, it has a current profile and that profile
    // plays left-handed.
    std::function<bool()> m_LeftHanded;
    // The file system of the fonts definitions file; none: it cannot be read.
    IFileSystem* m_FileSystem = nullptr;
    // Shows a modal message box (text, caption) and returns when it closes.
    std::function<void(const std::string&, const std::string&)> m_ShowMessageBox;

    // The preset of that name, or null.
    const SDevicePreset* FindDevicePreset(std::string_view name) const;
};

// The process-wide services; change them only while no settings object works.
SBuildSettingsServices& BuildSettingsServices();
} // namespace ox
