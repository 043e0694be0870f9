#include "Audio2/SoundControler.h"
#include "Audio2/AudioSystem.h"
#include "Audio2/SoundBuffer.h"
#include <algorithm>

namespace ox
{
namespace
{
// Holds the current audio system and its lock for one controller operation.
class CControlerLock
{
public:
    CControlerLock() : m_System(cAudioSystem::GetCurrent())
    {
        if (m_System)
            m_System->GetLock().Lock();
    }
    ~CControlerLock()
    {
        if (m_System)
            m_System->GetLock().Unlock();
    }
    CControlerLock(const CControlerLock&) = delete;
    CControlerLock& operator=(const CControlerLock&) = delete;
    explicit operator bool() const { return m_System != nullptr; }
    cAudioSystem* operator->() const { return m_System.get(); }

private:
    std::shared_ptr<cAudioSystem> m_System;
};

// The play position in bytes: the hardware's while playing, else 0.
uint32_t PlayPosition(cSoundBuffer& buffer)
{
    return buffer.IsPlayingFlag() ? buffer.GetPlayPosition() : 0;
}

float BytesToSeconds(const cSoundBuffer& buffer, uint32_t bytes)
{
    float rate = buffer.GetSpeed() * float(buffer.GetBytesPerSecond());
    return rate > 0.0f ? float(bytes) / rate : 0.0f;
}
} // namespace

cSoundControler::~cSoundControler()
{
    // Nobody can stop a looped sound once its last controller is gone: let it
    // end after its current pass, so the worker reclaims it. One-shots play on
    // to their end.
    CControlerLock lock;
    if (lock && m_Buffer)
        m_Buffer->SetLooped(false);
}

bool cSoundControler::PlayFrom(float seconds)
{
    CControlerLock lock;
    if (!lock || !m_Buffer)
        return false;
    double bytes = double(m_Buffer->GetBytesPerSecond()) * double(m_Buffer->GetSpeed()) * double(seconds);
    // Saturating conversion: a negative, huge or undefined time must not wrap around.
    uint32_t offset = !(bytes > 0.0) ? 0u : bytes >= 4294967295.0 ? UINT32_MAX : uint32_t(bytes);
    m_Buffer->SetPosition(offset);
    bool started = m_Buffer->StartPlayback();
    if (started)
        lock->AddActive(m_Buffer);
    return started;
}

void cSoundControler::Stop()
{
    CControlerLock lock;
    if (lock && m_Buffer)
        m_Buffer->StopPlayback();
}

void cSoundControler::SetVolume(float volume)
{
    CControlerLock lock;
    if (!lock || !m_Buffer)
        return;
    m_Buffer->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    m_Buffer->ApplyVolume();
}

void cSoundControler::SetSpeed(float speed)
{
    CControlerLock lock;
    if (!lock || !m_Buffer)
        return;
    m_Buffer->SetSpeed(std::clamp(speed, 0.5f, 2.0f));
    m_Buffer->ApplyFrequency();
}

void cSoundControler::SetPan(float pan)
{
    CControlerLock lock;
    if (!lock || !m_Buffer)
        return;
    m_Buffer->SetPan(std::clamp(pan, -1.0f, 1.0f));
    m_Buffer->ApplyPan();
}

void cSoundControler::SetLooped(bool looped)
{
    CControlerLock lock;
    if (lock && m_Buffer)
        m_Buffer->SetLooped(looped);
}

bool cSoundControler::IsPlaying()
{
    CControlerLock lock;
    if (!lock || !m_Buffer)
        return false;
    bool playing = m_Buffer->IsHardwarePlaying();
    m_Buffer->SetPlayingFlag(playing);
    return playing;
}

bool cSoundControler::IsLooped()
{
    CControlerLock lock;
    return lock && m_Buffer && m_Buffer->IsLooped();
}

float cSoundControler::GetDuration()
{
    CControlerLock lock;
    return lock && m_Buffer ? BytesToSeconds(*m_Buffer, m_Buffer->GetTotalBytes()) : 0.0f;
}

float cSoundControler::GetPosition()
{
    CControlerLock lock;
    return lock && m_Buffer ? BytesToSeconds(*m_Buffer, PlayPosition(*m_Buffer)) : 0.0f;
}

uint32_t cSoundControler::GetPositionBytes()
{
    CControlerLock lock;
    return lock && m_Buffer ? PlayPosition(*m_Buffer) : 0;
}

float cSoundControler::GetSpeed()
{
    CControlerLock lock;
    return lock && m_Buffer ? m_Buffer->GetSpeed() : 0.0f;
}

float cSoundControler::GetPan()
{
    CControlerLock lock;
    return lock && m_Buffer ? m_Buffer->GetPan() : 0.0f;
}

float cSoundControler::GetVolume()
{
    CControlerLock lock;
    return lock && m_Buffer ? m_Buffer->GetVolume() : 0.0f;
}

bool cSoundControler::QueryRange(int first, int second)
{
    CControlerLock lock;
    return lock && m_Buffer && m_Buffer->QueryRange(first, second);
}
} // namespace ox
