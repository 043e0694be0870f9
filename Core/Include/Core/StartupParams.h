#pragma once

// The start-up parameters the application host fills and hands to the engine
// core. Texts are copied by the core; an empty text is a text not given.
// Integer fields use -1 for "not given" unless said otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ox
{
class IHost;
class IVell;
class IObjectLibrary;
class CVell;

// Creates one objects library for the core.
using ObjectsLibraryFactory = void (*)(IVell* core, std::shared_ptr<IObjectLibrary>& library);

struct SStartupParams
{
    IHost* m_Host = nullptr;
    // Empty: the configuration takes the executable's own name.
    std::string m_ConfigPath;
    // Empty: "windows".
    std::string m_DeviceName;
    // A build whose device groups and resources are simulated.
    std::string m_SimulatedBuild;
    // 0 decides by the device, 1 forces low resources, anything else normal.
    int32_t m_LowResourcesMode = 0;
    std::string m_Language;
    // Taken only when both are above 0.
    float m_WindowWidth = -1.0f;
    float m_WindowHeight = -1.0f;
    // Copied into the core as it is; the engine reads it nowhere.
    std::string m_SpareText;
    // Kept for the host's sake; "STARTUP_PROJECT" and the file system decide.
    std::string m_StartupProject;
    // Given to the host as its application identifier.
    std::string m_BundleId;
    std::vector<ObjectsLibraryFactory> m_ObjectsLibraryFactories;
    // Written into the configuration in list order.
    std::vector<std::pair<std::string, std::string>> m_ConfigOverrides;
    int32_t m_GenerateSnapshots = -1;
    int32_t m_UseSave = -1;
    int32_t m_NoMusic = -1;
    int32_t m_NoSound = -1;
    int32_t m_FakeDevice = -1;
    int32_t m_UseAtlas = -1;
    // Non-zero when the host chose the device preset by an override.
    int32_t m_DeviceOverridden = 0;
    // Cleared by the core when atlases are in use; handed to the renderer.
    int32_t m_RendererOption = 1;
    // 0 or above: "AllowShaderCompiler" is set to (value > 0).
    int32_t m_ShaderCompiler = -1;
    std::string m_RendererType;
    std::string m_RootPaths;
    int32_t m_LongDictionary = -1;
    std::string m_SpecialMode;
    bool m_ToolMode = false;
    // Runs without a platform cursor: the cursor makes no platform implementation.
    bool m_NoPlatformCursor = false;
    // Written by the core: the created (or already existing) core.
    CVell* m_Core = nullptr;
};
} // namespace ox
