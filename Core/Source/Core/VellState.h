#pragma once

// The engine core's process-wide state: the core pointer, the host, the
// progress word, the core lock and the managers the core's getters hand out.

#include "Threading/Mutex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CResourceInformationManager;
class CTextureInformationManager;
class CVell;
class IAudioDevice;
class IConfig;
class IFileSystem;
class IHost;
class IInput;
class IJSONManager;
class ILocaleSystem;
class IRenderer;

struct SVellState
{
    CVell* m_Core = nullptr;
    IHost* m_Host = nullptr;
    uint32_t m_InitState = 0;
    // Re-entrant: start-up's failure paths finalise while holding it.
    Mutex m_Lock;
    std::vector<void (*)()> m_FinalizeCallbacks;

    std::shared_ptr<IConfig> m_Config;
    std::shared_ptr<IJSONManager> m_Json;
    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<ILocaleSystem> m_Locale;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CTextureInformationManager> m_TextureInfo;
    std::shared_ptr<CResourceInformationManager> m_ResourceInfo;
    std::shared_ptr<IRenderer> m_Renderer;
    std::shared_ptr<IAudioDevice> m_AudioDevice;
};

SVellState& VellState();
} // namespace ox
