#pragma once
// The audio system on imitated secondary buffers: a software mixer feeding an
// SDL audio device, or a null output where there is no sound.
#include "Audio2/AudioSystem.h"
#include <vector>

namespace ox
{
class CSoftwareMixer;
class IAudioOutput;

// How a system starts: tests hand in their own output and run passes by hand.
struct SDSAudioOptions
{
    std::shared_ptr<IAudioOutput> m_Output; // empty: SDL, or the clock-paced null output
    bool m_StartWorker = true;
};

class cDSAudioSystem final : public cAudioSystem
{
public:
    cDSAudioSystem();
    ~cDSAudioSystem() override;

    // The options the next systems start with (process-wide).
    static void SetDefaultOptions(const SDSAudioOptions& options);
    static SDSAudioOptions GetDefaultOptions();

    bool Initialize(void* window) override;
    bool Deinitialize() override;
    std::shared_ptr<ISoundControler> LoadSound(const std::string& name, bool streaming) override;
    bool IsActive() override { return m_Mixer != nullptr; }
    void ApplyMasterVolume(float gain) override;

    CSoftwareMixer* GetMixer() const { return m_Mixer.get(); }
    IAudioOutput* GetOutput() const { return m_Output.get(); }

protected:
    void MixPass() override;

private:
    SDSAudioOptions m_Options;
    std::shared_ptr<CSoftwareMixer> m_Mixer;
    std::shared_ptr<IAudioOutput> m_Output;
    std::vector<float> m_MixBlock;
    bool m_SdlStarted = false;
};
} // namespace ox
