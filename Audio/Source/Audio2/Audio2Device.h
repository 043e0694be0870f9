#pragma once
// The devices: CAudio2Device runs the audio system on the imitated secondary
// buffers; CNullDevice plays nothing. One device exists per process.
#include "Audio2/AudioDeviceMuteController.h"

namespace ox
{
class CVell;
class IAudioSystem;

class CAudio2Device final : public CAudioDeviceCommon
{
public:
    // Kind 2 makes a null device, any other kind a CAudio2Device. False when
    // the file system is empty, the core is null, a device exists already or
    // the new device fails to initialise.
    static bool CreateInstance(std::shared_ptr<IFileSystem> fileSystem, CVell* core, int kind);
    // Empty when none was created.
    static std::shared_ptr<IAudioDevice> GetInstance();
    static void DestroyInstance();

    ~CAudio2Device() override;
    bool Initialize(std::shared_ptr<IFileSystem> fileSystem) override;
    bool Shutdown() override;
    std::shared_ptr<ISoundLow> CreateSound() override;
    std::shared_ptr<IMusicLow> CreateMusic() override;
    void SetMasterVolume(float gain) override;
    float GetMasterVolume() override;
    void Suspend() override;
    void Resume() override;
    bool GetSoundInfo(const std::string& name, SSoundInfo& info) override;
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;

    const std::shared_ptr<IAudioSystem>& GetAudioSystem() const { return m_AudioSystem; }

private:
    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<IAudioSystem> m_AudioSystem;
};

class CNullDevice final : public CAudioDeviceCommon
{
public:
    bool Initialize(std::shared_ptr<IFileSystem>) override { return true; }
    bool Shutdown() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override;
    std::shared_ptr<IMusicLow> CreateMusic() override;
    void SetMasterVolume(float gain) override { m_MasterVolume = gain; }
    float GetMasterVolume() override { return m_MasterVolume; }
    void Suspend() override {}
    void Resume() override {}
    bool GetSoundInfo(const std::string&, SSoundInfo&) override { return false; }
    void FadeOut(float) override {}
    void FadeIn(float) override {}

private:
    float m_MasterVolume = 0.0f;
};
} // namespace ox
