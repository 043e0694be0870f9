#pragma once
// What the sound module asks of the engine core around it. The core fills this
// in at start-up and clears it at shut-down; until then, and in tests that do
// not fill it, the defaults answer as a headless engine: no audio device, no
// file system, no developer flags, no platform.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class IAudioDevice;
class IFileSystem;

struct SSoundServices
{
    // The engine core's audio device; sample files create their sound objects
    // from it.
    std::function<std::shared_ptr<IAudioDevice>()> m_AudioDevice;
    // The file system that definitions, sample files and the debug file use.
    IFileSystem* m_FileSystem = nullptr;
    // All the given bits are set in the developer flag word.
    std::function<bool(uint32_t)> m_HasDebugFlags;
    // The current device's platform code equals the argument.
    std::function<bool(int)> m_IsPlatform;
    // The current device is a phone or tablet.
    std::function<bool()> m_IsMobilePlatform;
    // The name of the current device preset.
    std::function<std::string()> m_DevicePresetName;
    // The core's sound-file gathering of a resource (path, out names,
    // platform names); without it a path gathers nothing.
    std::function<bool(const std::string&, std::vector<std::string>&, bool)> m_GatherSoundFiles;
    // One line of developer text for the current frame (text, colour, scale).
    std::function<void(const std::string&, const float (&)[4], float)> m_AddDebugText;
};

// The process-wide services; change them only while no sound plays.
SSoundServices& SoundServices();
} // namespace ox
