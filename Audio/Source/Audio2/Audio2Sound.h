#pragma once
// A sound object that plays through a sound controller of the audio system.
// It only observes the system: once the system is gone it stops working
// without failing.
#include "Audio2/SoundObjects.h"

namespace ox
{
class IAudioSystem;
class ISoundControler;

class CAudio2Sound final : public ISoundLow, public IMusicLow
{
public:
    explicit CAudio2Sound(std::weak_ptr<IAudioSystem> system) : m_AudioSystem(std::move(system)) {}
    bool Load(const std::string& name) override;
    void Unload() override { m_Controller.reset(); }
    bool Play(float start) override;
    bool Resume() override;
    void Stop() override;
    void Pause() override;
    void Refresh() override {}
    bool IsPlaying() override;
    bool IsPaused() override { return m_Paused; }
    bool IsLoaded() override { return m_Controller != nullptr; }
    bool IsLooped() override;
    float GetDuration() override { return m_Duration; }
    float GetPosition() override;
    float GetPitch() override { return m_Pitch; }
    float GetPan() override { return m_Pan; }
    float GetVolume() override { return m_Volume; }
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void SetLooped(bool looped) override;
    std::shared_ptr<ISoundLow> Clone() override;
    void SetStreaming(bool streaming) { m_Streaming = streaming; }

private:
    // Volume, pitch, duration and pan into the controller, as a play does.
    void PushSettings();

    std::shared_ptr<ISoundControler> m_Controller;
    std::weak_ptr<IAudioSystem> m_AudioSystem;
    float m_Duration = 0.0f;
    float m_Volume = 1.0f;
    float m_Pan = 0.0f;
    float m_Pitch = 1.0f;
    bool m_Paused = false;
    bool m_Streaming = false;
    bool m_Looped = false;
    float m_PausedPosition = 0.0f;
};

// The silent sound object of the null device.
class CNullSound final : public ISoundLow, public IMusicLow
{
public:
    bool Load(const std::string&) override { return true; }
    void Unload() override {}
    bool Play(float) override { return true; }
    bool Resume() override { return true; }
    void Stop() override {}
    void Pause() override {}
    void Refresh() override {}
    bool IsPlaying() override { return false; }
    bool IsPaused() override { return false; }
    bool IsLoaded() override { return true; }
    bool IsLooped() override { return false; }
    float GetDuration() override { return 0.0f; }
    float GetPosition() override { return 0.0f; }
    float GetPitch() override { return 0.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return 1.0f; }
    void SetVolume(float) override {}
    void SetPitch(float) override {}
    void SetPan(float) override {}
    void SetLooped(bool) override {}
    std::shared_ptr<ISoundLow> Clone() override { return {}; }
};
} // namespace ox
