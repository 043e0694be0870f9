#include "Audio2/DSAudioSystem.h"
#include "Audio2/CaffDecoder.h"
#include "Audio2/CrtAudioFile.h"
#include "Audio2/DSSoundBuffer.h"
#include "Audio2/Decoder.h"
#include "Audio2/NullAudioOutput.h"
#include "Audio2/SdlAudioOutput.h"
#include "Audio2/SoftwareMixer.h"
#include "Audio2/SoundControler.h"
#include "Audio2/VorbisDecoder.h"
#include "Audio2/WaveDecoder.h"
#include <algorithm>
#include <mutex>

namespace ox
{
namespace
{
std::mutex g_OptionsLock;
SDSAudioOptions g_DefaultOptions;

// At most one second is mixed in one pass (a clock-paced output after a stall).
constexpr uint32_t kMaxFramesPerPass = 48000;
constexpr uint32_t kMixBlockFrames = 1024;
} // namespace

cDSAudioSystem::cDSAudioSystem() : m_Options(GetDefaultOptions()) {}

cDSAudioSystem::~cDSAudioSystem()
{
    Deinitialize();
}

void cDSAudioSystem::SetDefaultOptions(const SDSAudioOptions& options)
{
    std::lock_guard lock(g_OptionsLock);
    g_DefaultOptions = options;
}

SDSAudioOptions cDSAudioSystem::GetDefaultOptions()
{
    std::lock_guard lock(g_OptionsLock);
    return g_DefaultOptions;
}

bool cDSAudioSystem::Initialize(void*)
{
    // SDL's audio needs no window: any handle is accepted.
    std::shared_ptr<cAudioSystem> self = m_Self.lock();
    {
        ScopedLock lock(m_Lock);
        if (GetCurrent() || !self)
            return false;
        if (!m_Options.m_Output && !m_SdlStarted)
        {
            if (!SdlAudioOutput::StartSubsystem())
            {
                Log(2, "Can't load direct sound dll");
                return false;
            }
            m_SdlStarted = true;
        }
        Log(0, "Initialize of Direct Sound audio system ...");
        if (m_Mixer)
            return true;
        if (m_Options.m_Output)
        {
            m_Output = m_Options.m_Output;
        }
        else
        {
            auto sdl = std::make_shared<SdlAudioOutput>();
            if (sdl->Open())
            {
                m_Output = sdl;
            }
            else
            {
                // No device: play on a clock-paced null output, so sounds still end.
                Log(2, "Can't create Direct Sound object");
                m_Output = std::make_shared<NullAudioOutput>(NullAudioOutput::EPacing::KernelClock);
            }
        }
        m_Mixer = std::make_shared<CSoftwareMixer>();
        Log(0, "Direct Sound object created ... OK");
        Log(0, "Cooperative level set ... OK");
        SetFileSystem(std::make_shared<cAudioFileSystem>());
        RegisterDecoder(std::make_shared<cWaveDecoder>());
        RegisterDecoder(std::make_shared<cVorbisDecoder>());
        RegisterDecoder(std::make_shared<cCaffDecoder>());
        cDSSoundBuffer::SetMasterGain(m_FadeFactor * m_Volume);
    }
    if (m_Options.m_StartWorker && !StartWorker())
    {
        Log(2, "Can't create working thread");
        Deinitialize();
        return false;
    }
    if (m_Options.m_StartWorker)
        Log(0, "Working thread created ... OK");
    SetCurrent(self);
    return true;
}

bool cDSAudioSystem::Deinitialize()
{
    bool wasInitialized = false;
    {
        ScopedLock lock(m_Lock);
        wasInitialized = m_Mixer != nullptr;
        for (const std::shared_ptr<IDecoder>& decoder : m_Decoders)
            decoder->Close();
        m_Decoders.clear();
        for (const std::shared_ptr<cSoundBuffer>& buffer : m_ActiveBuffers)
            buffer->SetInActiveList(false);
        m_ActiveBuffers.clear();
        for (const std::shared_ptr<cSoundBuffer>& buffer : m_AllBuffers)
            buffer->Release();
        m_AllBuffers.clear();
        m_Mixer.reset();
    }
    StopWorker();
    {
        ScopedLock lock(m_Lock);
        m_Output.reset();
    }
    if (m_SdlStarted)
    {
        SdlAudioOutput::StopSubsystem();
        m_SdlStarted = false;
    }
    if (wasInitialized)
        Log(0, "Deinitialize of Direct Sound audio system ... OK");
    return true;
}

std::shared_ptr<ISoundControler> cDSAudioSystem::LoadSound(const std::string& name, bool streaming)
{
    ScopedLock lock(m_Lock);
    if (name.empty() || !m_FileSystem || !m_Mixer)
        return {};
    auto buffer = std::make_shared<cDSSoundBuffer>();
    if (!buffer->Load(name, streaming, this))
    {
        Log(1, "Can't load audio file '%s'", name.c_str());
        return {};
    }
    AddBuffer(buffer);
    return std::make_shared<cSoundControler>(buffer);
}

void cDSAudioSystem::ApplyMasterVolume(float gain)
{
    ScopedLock lock(m_Lock);
    cDSSoundBuffer::SetMasterGain(gain);
    for (const std::shared_ptr<cSoundBuffer>& buffer : m_AllBuffers)
        buffer->ApplyVolume();
}

void cDSAudioSystem::MixPass()
{
    if (!m_Mixer || !m_Output)
        return;
    uint32_t frames = std::min(m_Output->GetFramesWanted(), kMaxFramesPerPass);
    m_MixBlock.resize(size_t(kMixBlockFrames) * 2);
    while (frames > 0)
    {
        uint32_t block = std::min(frames, kMixBlockFrames);
        m_Mixer->Render(m_MixBlock.data(), block);
        m_Output->Submit(m_MixBlock.data(), block);
        frames -= block;
    }
}
} // namespace ox
