#pragma once

// The engine core's process-wide state: the core pointer, the host, the
// progress word, the core lock and the managers the core's getters hand out.

#include "Threading/Mutex.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CCurveManager;
class CEventReporter;
class CResourceInformationManager;
class CSoundManager;
class CTextureInformationManager;
class CVell;
class IAudioDevice;
class IConfig;
class IFileSystem;
class ICursor;
class IHost;
class IIOManager;
class IInput;
class IJSONManager;
class ILocaleSystem;
class IRenderer;
class IVellAtlasManager;

struct SVellState
{
    CVell* m_Core = nullptr;
    IHost* m_Host = nullptr;
    uint32_t m_InitState = 0;
    // Re-entrant: start-up's failure paths finalise while holding it.
    Mutex m_Lock;
    std::vector<void (*)()> m_FinalizeCallbacks;

    // Class name -> live objects, reported when the core is destroyed.
    std::map<std::string, int32_t> m_LiveObjects;

    std::shared_ptr<IConfig> m_Config;
    std::shared_ptr<IIOManager> m_IOManager;
    // The JSON manager and the event reporter live until the process ends.
    std::shared_ptr<IJSONManager> m_Json;
    std::shared_ptr<CEventReporter> m_EventReporter;
    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<ILocaleSystem> m_Locale;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<ICursor> m_Cursor;
    std::shared_ptr<CCurveManager> m_Curves;
    std::shared_ptr<CTextureInformationManager> m_TextureInfo;
    std::shared_ptr<CResourceInformationManager> m_ResourceInfo;
    std::shared_ptr<IVellAtlasManager> m_Atlas;
    std::shared_ptr<IRenderer> m_Renderer;
    std::shared_ptr<IAudioDevice> m_AudioDevice;
    std::shared_ptr<CSoundManager> m_SoundManager;
};

SVellState& VellState();
} // namespace ox
