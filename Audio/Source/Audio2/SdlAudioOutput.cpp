#include "Audio2/SdlAudioOutput.h"
#include "Audio2/SoftwareMixer.h"
#include "Utilities/Log.h"
#include "Utilities/SharedLibrary.h"

#include <SDL.h>

#include <string>

namespace ox
{
namespace
{
// SDL2 is loaded when sound starts, not linked: with its dependencies it is
// some fifty shared libraries that every test process linking the audio
// module would load at start. In the game the host has loaded it already,
// and dlopen hands out that same library.
struct SSdlAudio
{
    int (*InitSubSystem)(Uint32) = nullptr;
    void (*QuitSubSystem)(Uint32) = nullptr;
    SDL_AudioDeviceID (*OpenAudioDevice)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*,
                                         int) = nullptr;
    void (*PauseAudioDevice)(SDL_AudioDeviceID, int) = nullptr;
    void (*CloseAudioDevice)(SDL_AudioDeviceID) = nullptr;
    Uint32 (*GetQueuedAudioSize)(SDL_AudioDeviceID) = nullptr;
    int (*QueueAudio)(SDL_AudioDeviceID, const void*, Uint32) = nullptr;
};

// Loaded once per process; null (after logging why) when SDL or one of its
// audio functions is missing.
const SSdlAudio* SdlAudio()
{
    static const SSdlAudio* const s_sdl = []
    {
        static SSdlAudio sdl;
        constexpr const char* kName = "libSDL2-2.0.so.0";
        std::string reason;
        void* library = Util::OpenSharedLibrary(kName, reason);
        if (library == nullptr)
        {
            OX_LOG_ERROR("ox::SdlAudioOutput", 0, "Can't load %s: %s", kName, reason.c_str());
            return static_cast<const SSdlAudio*>(nullptr);
        }
        if (!Util::ResolveLibraryFunction(library, "SDL_InitSubSystem", sdl.InitSubSystem) ||
            !Util::ResolveLibraryFunction(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) ||
            !Util::ResolveLibraryFunction(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) ||
            !Util::ResolveLibraryFunction(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) ||
            !Util::ResolveLibraryFunction(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) ||
            !Util::ResolveLibraryFunction(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize) ||
            !Util::ResolveLibraryFunction(library, "SDL_QueueAudio", sdl.QueueAudio))
        {
            OX_LOG_ERROR("ox::SdlAudioOutput", 0, "%s lacks the audio functions", kName);
            Util::CloseSharedLibrary(library);
            return static_cast<const SSdlAudio*>(nullptr);
        }
        return static_cast<const SSdlAudio*>(&sdl);
    }();
    return s_sdl;
}
} // namespace

// A device is only ever open when SDL was loaded.
SdlAudioOutput::~SdlAudioOutput()
{
    if (m_Device)
        SdlAudio()->CloseAudioDevice(m_Device);
}

bool SdlAudioOutput::StartSubsystem()
{
    const SSdlAudio* sdl = SdlAudio();
    return sdl && sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void SdlAudioOutput::StopSubsystem()
{
    if (const SSdlAudio* sdl = SdlAudio())
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open()
{
    const SSdlAudio* sdl = SdlAudio();
    if (!sdl)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = int(CSoftwareMixer::kOutputRate);
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = nullptr; // queue mode
    SDL_AudioSpec obtained{};
    m_Device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!m_Device)
        return false;
    sdl->PauseAudioDevice(m_Device, 0);
    return true;
}

uint32_t SdlAudioOutput::GetFramesWanted()
{
    if (!m_Device)
        return 0;
    uint32_t queued = SdlAudio()->GetQueuedAudioSize(m_Device) / (2 * sizeof(float));
    return queued >= kFramesAhead ? 0 : kFramesAhead - queued;
}

void SdlAudioOutput::Submit(const float* stereo, uint32_t frames)
{
    if (m_Device && frames)
        SdlAudio()->QueueAudio(m_Device, stereo, frames * 2 * uint32_t(sizeof(float)));
}
} // namespace ox
