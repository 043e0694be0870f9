#include "Audio2/Audio2Device.h"
#include "Audio2/Audio2FileSystem.h"
#include "Audio2/Audio2Sound.h"
#include "Audio2/AudioFile.h"
#include "Audio2/DSAudioSystem.h"
#include "Audio2/Decoder.h"
#include "Audio2/WaveFormat.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"

namespace ox
{
namespace
{
// The process-wide device and the core it was created for (main thread only).
std::shared_ptr<IAudioDevice> g_Device;
CVell* g_Core = nullptr;
} // namespace

bool CAudio2Device::CreateInstance(std::shared_ptr<IFileSystem> fileSystem, CVell* core, int kind)
{
    if (!fileSystem || !core || g_Device)
        return false;
    std::shared_ptr<IAudioDevice> device;
    if (kind == 2)
        device = std::make_shared<CNullDevice>();
    else
        device = std::make_shared<CAudio2Device>();
    g_Core = core;
    if (!device->Initialize(fileSystem))
    {
        device->Shutdown();
        return false;
    }
    g_Device = device;
    return g_Device != nullptr;
}

std::shared_ptr<IAudioDevice> CAudio2Device::GetInstance()
{
    return g_Device;
}

void CAudio2Device::DestroyInstance()
{
    if (!g_Device)
        return;
    g_Core = nullptr;
    g_Device->Shutdown();
    g_Device.reset();
}

CAudio2Device::~CAudio2Device()
{
    Shutdown();
}

bool CAudio2Device::Initialize(std::shared_ptr<IFileSystem> fileSystem)
{
    if (!fileSystem || m_FileSystem || !g_Core)
        return false;
    auto system = std::make_shared<cDSAudioSystem>();
    system->SetSelf(system);
    m_AudioSystem = system;
    // The host's window, when there is one; SDL's audio takes any handle.
    IHost* host = GetHost();
    if (!m_AudioSystem->Initialize(host ? host->GetWindowHandle() : nullptr))
        return false;
    m_AudioSystem->SetFileSystem(std::make_shared<CAudio2FileSystem>(fileSystem));
    m_FileSystem = fileSystem;
    return true;
}

bool CAudio2Device::Shutdown()
{
    if (m_AudioSystem)
        m_AudioSystem->Deinitialize();
    m_AudioSystem.reset();
    m_FileSystem.reset();
    return true;
}

std::shared_ptr<ISoundLow> CAudio2Device::CreateSound()
{
    if (!m_AudioSystem || !m_FileSystem)
        return {};
    return std::make_shared<CAudio2Sound>(m_AudioSystem);
}

std::shared_ptr<IMusicLow> CAudio2Device::CreateMusic()
{
    if (!m_AudioSystem || !m_FileSystem)
        return {};
    auto sound = std::make_shared<CAudio2Sound>(m_AudioSystem);
    sound->SetStreaming(true);
    return sound;
}

void CAudio2Device::SetMasterVolume(float gain)
{
    if (m_AudioSystem)
        m_AudioSystem->SetVolume(gain);
}

float CAudio2Device::GetMasterVolume()
{
    return m_AudioSystem ? m_AudioSystem->GetVolume() : 1.0f;
}

void CAudio2Device::Suspend()
{
    if (m_AudioSystem)
        m_AudioSystem->Suspend();
}

void CAudio2Device::Resume()
{
    if (m_AudioSystem)
        m_AudioSystem->Resume();
}

bool CAudio2Device::GetSoundInfo(const std::string& name, SSoundInfo& info)
{
    if (!m_AudioSystem)
        return false;
    std::shared_ptr<IAudioFile> file = m_AudioSystem->OpenFile(name);
    std::shared_ptr<IDecoder> prototype = file ? m_AudioSystem->FindDecoder(file) : nullptr;
    std::shared_ptr<IDecoder> decoder = prototype ? prototype->Clone() : nullptr;
    if (!decoder || !decoder->Init(file))
        return false;
    const WAVEFORMATEX* format = decoder->GetFormat();
    bool ok = format && format->nAvgBytesPerSec > 0;
    if (ok)
    {
        info.m_Bytes = decoder->GetSize();
        info.m_Channels = uint8_t(format->nChannels);
        info.m_Seconds = float(info.m_Bytes) / float(format->nAvgBytesPerSec);
    }
    decoder->Close();
    return ok;
}

void CAudio2Device::FadeOut(float seconds)
{
    if (m_AudioSystem)
        m_AudioSystem->FadeOut(seconds);
}

void CAudio2Device::FadeIn(float seconds)
{
    if (m_AudioSystem)
        m_AudioSystem->FadeIn(seconds);
}

std::shared_ptr<ISoundLow> CNullDevice::CreateSound()
{
    return std::make_shared<CNullSound>();
}

std::shared_ptr<IMusicLow> CNullDevice::CreateMusic()
{
    return std::make_shared<CNullSound>();
}
} // namespace ox
