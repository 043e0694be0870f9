#include "Audio2/AudioSystem.h"
#include "Audio2/AudioFile.h"
#include "Audio2/Decoder.h"
#include "Audio2/SoundBuffer.h"
#include "Audio2/SoundControler.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>

namespace ox
{
namespace
{
std::mutex g_CurrentLock;
std::weak_ptr<cAudioSystem> g_Current;

// Writes the first free "./Out/AudioCrash%03d.txt" with the call stack.
void WriteCrashReport(const char* what)
{
    CreateDirFullPath("./Out");
    for (int index = 0; index < 1000; ++index)
    {
        char name[64];
        snprintf(name, sizeof(name), "./Out/AudioCrash%03d.txt", index);
        if (FILE* existing = fopen(name, "rb"))
        {
            fclose(existing);
            continue;
        }
        FILE* file = fopen(name, "wb");
        if (!file)
            return;
        std::string text = Util::GetCallStack(15);
        fprintf(file, "%s\n\n%s", what, text.c_str());
        fclose(file);
        return;
    }
}
} // namespace

cAudioSystem::~cAudioSystem()
{
    if (m_WorkerRunning && m_Worker.IsStarted())
    {
        {
            ScopedLock lock(m_Lock);
            m_StopRequested = true;
        }
        if (m_Worker.GetId() != GetCurrentThreadId())
            m_Worker.Join();
        else
            m_Worker.Close();
    }
}

std::shared_ptr<cAudioSystem> cAudioSystem::GetCurrent()
{
    std::lock_guard lock(g_CurrentLock);
    return g_Current.lock();
}

void cAudioSystem::SetCurrent(const std::shared_ptr<cAudioSystem>& system)
{
    std::lock_guard lock(g_CurrentLock);
    g_Current = system;
}

std::shared_ptr<IAudioFile> cAudioSystem::OpenFile(const std::string& name)
{
    if (name.empty() || !m_FileSystem)
        return {};
    return m_FileSystem->OpenFile(name);
}

std::shared_ptr<ISoundControler> cAudioSystem::DuplicateController(const std::shared_ptr<ISoundControler>& c)
{
    ScopedLock lock(m_Lock);
    auto* controler = dynamic_cast<cSoundControler*>(c.get());
    if (!controler || !controler->GetBuffer())
        return {};
    std::shared_ptr<cSoundBuffer> duplicate = controler->GetBuffer()->Duplicate(this);
    if (!duplicate)
        return {};
    AddBuffer(duplicate);
    return std::make_shared<cSoundControler>(duplicate);
}

void cAudioSystem::SetFileSystem(std::shared_ptr<IAudioFileSystem> fileSystem)
{
    m_FileSystem = std::move(fileSystem);
}

void cAudioSystem::RegisterDecoder(std::shared_ptr<IDecoder> decoder)
{
    if (decoder)
        m_Decoders.push_back(std::move(decoder));
}

std::shared_ptr<IDecoder> cAudioSystem::FindDecoder(const std::shared_ptr<IAudioFile>& file)
{
    if (!file)
        return {};
    for (const std::shared_ptr<IDecoder>& decoder : m_Decoders)
        if (decoder->Probe(file))
            return decoder;
    Log(1, "Can't find decoder for file '%s'", file->GetName().c_str());
    return {};
}

void cAudioSystem::SetVolume(float volume)
{
    ScopedLock lock(m_Lock);
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterVolume(m_FadeFactor * m_Volume);
}

float cAudioSystem::GetVolume()
{
    // The worker's ramp step stores the volume again under the lock.
    ScopedLock lock(m_Lock);
    return m_Volume;
}

void cAudioSystem::StartFade(float target, float seconds)
{
    ScopedLock lock(m_Lock);
    m_FadeTarget = target;
    if (!(seconds > 0.0f)) // negative and NaN count as 0
    {
        m_FadeFactor = target;
        m_FadeRate = 1.0f;
        SetVolume(m_Volume);
        return;
    }
    m_FadeRate = 1.0f / seconds;
}

void cAudioSystem::FadeOut(float seconds)
{
    StartFade(0.0f, seconds);
}

void cAudioSystem::FadeIn(float seconds)
{
    StartFade(1.0f, seconds);
}

void cAudioSystem::Log(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message;
    Util::FormatV(message, format, args);
    va_end(args);
    switch (level)
    {
    case 0:
        OX_LOG_INFO("ox::cAudioSystem::Log", 0, "%s", message.c_str());
        break;
    case 1:
        OX_LOG_WARNING("ox::cAudioSystem::Log", 0, "%s", message.c_str());
        break;
    case 2:
        OX_LOG_ERROR("ox::cAudioSystem::Log", 0, "%s", message.c_str());
        break;
    default:
        OX_LOG_ERROR("ox::cAudioSystem::Log", 0, "!!! CRITICAL !!! %s", message.c_str());
        break;
    }
}

void cAudioSystem::AddActive(const std::shared_ptr<cSoundBuffer>& buffer)
{
    if (!buffer || buffer->IsInActiveList())
        return;
    m_ActiveBuffers.push_back(buffer);
    buffer->SetInActiveList(true);
}

void cAudioSystem::AddBuffer(const std::shared_ptr<cSoundBuffer>& buffer)
{
    m_AllBuffers.push_back(buffer);
}

void cAudioSystem::Update()
{
    for (size_t i = 0; i < m_ActiveBuffers.size();)
    {
        std::shared_ptr<cSoundBuffer> buffer = m_ActiveBuffers[i];
        bool playing = buffer->IsHardwarePlaying();
        buffer->SetPlayingFlag(playing);
        if (playing)
        {
            buffer->Update();
            ++i;
            continue;
        }
        buffer->StopPlayback();
        m_ActiveBuffers.erase(m_ActiveBuffers.begin() + ptrdiff_t(i));
        buffer->SetInActiveList(false);
    }
    for (size_t i = 0; i < m_AllBuffers.size();)
    {
        if (m_AllBuffers[i].use_count() == 1)
        {
            m_AllBuffers[i]->Release();
            m_AllBuffers.erase(m_AllBuffers.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    if (m_FadeFactor == m_FadeTarget || m_FadeRate == 0.0f)
        return;
    float step = m_FadeRate * (float(kWorkerPeriodMs) / 1000.0f);
    if (m_FadeFactor < m_FadeTarget)
        m_FadeFactor = std::min(m_FadeFactor + step, m_FadeTarget);
    else
        m_FadeFactor = std::max(m_FadeFactor - step, m_FadeTarget);
    SetVolume(m_Volume);
}

void cAudioSystem::RunPass()
{
    ScopedLock lock(m_Lock);
    if (!IsActive())
        return;
    MixPass();
    Update();
}

bool cAudioSystem::StartWorker()
{
    if (m_WorkerRunning)
        return false;
    std::shared_ptr<cAudioSystem> self = m_Self.lock();
    if (!self)
        return false;
    m_StopRequested = false;
    auto* handed = new std::shared_ptr<cAudioSystem>(self);
    self.reset();
    bool started = m_Worker.Start(&cAudioSystem::WorkerBody, 65536, handed);
    if (!started)
        delete handed;
    m_WorkerRunning = started;
    return started;
}

int cAudioSystem::WorkerBody(void* userData, Thread*)
{
    auto* handed = static_cast<std::shared_ptr<cAudioSystem>*>(userData);
    // The worker must not keep the system alive.
    std::weak_ptr<cAudioSystem> weak = *handed;
    delete handed;
    try
    {
        for (;;)
        {
            std::shared_ptr<cAudioSystem> system = weak.lock();
            if (!system)
                return 0;
            bool stop = false;
            {
                ScopedLock lock(system->m_Lock);
                stop = system->m_StopRequested;
                if (!system->IsActive())
                {
                    system->m_WorkerRunning = false;
                    return 0;
                }
                system->MixPass();
                system->Update();
            }
            if (stop)
            {
                system->m_WorkerRunning = false;
                return 0;
            }
            system.reset();
            Sleep(kWorkerPeriodMs);
        }
    }
    catch (const std::exception& error)
    {
        // The worker ends; its running flag stays set, so it is not started
        // again while this system lives and sounds are no longer refilled.
        WriteCrashReport(error.what());
        return -1;
    }
}

void cAudioSystem::StopWorker()
{
    if (m_WorkerRunning && m_Worker.IsStarted())
    {
        {
            ScopedLock lock(m_Lock);
            m_StopRequested = true;
        }
        if (m_Worker.GetId() != GetCurrentThreadId())
            m_Worker.Join();
        m_WorkerRunning = false;
    }
    else if (m_Worker.IsStarted() && m_Worker.GetId() != GetCurrentThreadId())
    {
        m_Worker.Join(); // a worker that ended by itself (crash or inactive)
    }
    std::shared_ptr<cAudioSystem> current = GetCurrent();
    if (!current || current.get() == this)
        SetCurrent(nullptr);
}
} // namespace ox
