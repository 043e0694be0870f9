#pragma once
// The single object through which the engine reaches sound output.
#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class IFileSystem;
class ISoundLow;
class IMusicLow;

// What GetSoundInfo reports of a sound file.
struct SSoundInfo
{
    uint32_t m_Bytes = 0; // decoded PCM bytes
    float m_Seconds = 0.0f;
    uint8_t m_Channels = 0;
};

class IAudioDevice
{
public:
    virtual ~IAudioDevice() = default;
    virtual bool Initialize(std::shared_ptr<IFileSystem> fileSystem) = 0;
    virtual bool Shutdown() = 0;
    virtual std::shared_ptr<ISoundLow> CreateSound() = 0;
    virtual std::shared_ptr<IMusicLow> CreateMusic() = 0;
    virtual void SetMasterVolume(float gain) = 0;
    virtual float GetMasterVolume() = 0;
    // source: the identity of whoever asks for silence (never dereferenced).
    virtual void Mute(const void* source, float seconds) = 0;
    virtual void Unmute(const void* source, float seconds) = 0;
    virtual bool IsSuspended() { return false; }
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual bool GetSoundInfo(const std::string& name, SSoundInfo& info) = 0;
};
} // namespace ox
