#include "Audio2/SdlAudioOutput.h"
#include "Audio2/SoftwareMixer.h"
#include <SDL.h>

namespace ox
{
SdlAudioOutput::~SdlAudioOutput()
{
    if (m_Device)
        SDL_CloseAudioDevice(m_Device);
}

bool SdlAudioOutput::StartSubsystem()
{
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void SdlAudioOutput::StopSubsystem()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open()
{
    SDL_AudioSpec wanted{};
    wanted.freq = int(CSoftwareMixer::kOutputRate);
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = nullptr; // queue mode
    SDL_AudioSpec obtained{};
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!m_Device)
        return false;
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

uint32_t SdlAudioOutput::GetFramesWanted()
{
    if (!m_Device)
        return 0;
    uint32_t queued = SDL_GetQueuedAudioSize(m_Device) / (2 * sizeof(float));
    return queued >= kFramesAhead ? 0 : kFramesAhead - queued;
}

void SdlAudioOutput::Submit(const float* stereo, uint32_t frames)
{
    if (m_Device && frames)
        SDL_QueueAudio(m_Device, stereo, frames * 2 * uint32_t(sizeof(float)));
}
} // namespace ox
