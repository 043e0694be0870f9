#pragma once
// The one object through which the game plays sound effects and voice-overs:
// it loads sound definitions by name, plays a fresh copy of one for every
// request, owns the playing copies and updates them once per frame, and keeps
// the master, ambient and voice-over volumes and the sound switches.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class ISoundInstance;
class CSoundInstance;
class IStream;
class IStreamReader;
class IStreamWriter;

class ISoundManager
{
public:
    virtual ~ISoundManager() = default;
    virtual std::weak_ptr<ISoundInstance> PlaySound(const std::shared_ptr<ISoundInstance>& sound) = 0;
    virtual std::weak_ptr<ISoundInstance> PlaySoundByName(const std::string& name, bool reuse) = 0;
    virtual std::weak_ptr<ISoundInstance> PlaySoundFromText(const std::string& text) = 0;
    virtual std::weak_ptr<ISoundInstance> PlaySample(const std::string& name) = 0;
    virtual void StopSound(const std::string& name, bool fadeOut) = 0;
    virtual void StopAllSounds() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void ReloadAllSounds() = 0;
    virtual void Update(float dt) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetAmbientMasterVolume(float volume, float seconds) = 0;
    virtual void SetVoiceoverMasterVolume(float volume) = 0;
    virtual bool CanLoadSound(const std::string& path) = 0;
    virtual void SetDebugStream(const std::shared_ptr<IStream>& stream) = 0;
    virtual bool GatherSoundFiles(const std::string& path, std::vector<std::string>& names,
                                  bool platformNames) = 0;
    virtual void DisableSounds() = 0;
    virtual void ScheduleForceEnd(const std::shared_ptr<ISoundInstance>& sound) = 0;
    virtual std::vector<float> GetSampleDurations(const std::string& path) = 0;
};

class CSoundManager : public ISoundManager
{
public:
    static void CreateInstance();
    // Empty before creation and after destruction.
    static std::shared_ptr<CSoundManager> GetInstance();
    static void DestroyInstance();

    CSoundManager();
    ~CSoundManager() override;

    std::weak_ptr<ISoundInstance> PlaySound(const std::shared_ptr<ISoundInstance>& sound) override;
    std::weak_ptr<ISoundInstance> PlaySoundByName(const std::string& name, bool reuse) override;
    std::weak_ptr<ISoundInstance> PlaySoundFromText(const std::string& text) override;
    std::weak_ptr<ISoundInstance> PlaySample(const std::string& name) override;
    void StopSound(const std::string& name, bool fadeOut) override;
    void StopAllSounds() override;
    void SetActive(bool active) override;
    void ReloadAllSounds() override;
    void Update(float dt) override;
    void SetMasterVolume(float volume) override;
    void SetAmbientMasterVolume(float volume, float seconds) override;
    void SetVoiceoverMasterVolume(float volume) override;
    bool CanLoadSound(const std::string& path) override;
    void SetDebugStream(const std::shared_ptr<IStream>& stream) override;
    bool GatherSoundFiles(const std::string& path, std::vector<std::string>& names,
                          bool platformNames) override;
    void DisableSounds() override;
    void ScheduleForceEnd(const std::shared_ptr<ISoundInstance>& sound) override;
    std::vector<float> GetSampleDurations(const std::string& path) override;

    virtual std::shared_ptr<CSoundInstance> ReloadSound(const std::string& path);
    virtual void EnableSounds();
    virtual void DisableSoundsLoad();
    virtual void EnableSoundsLoad();
    virtual void UnloadSoundData(const std::shared_ptr<ISoundInstance>& sound);
    virtual float GetMasterVolume() const { return m_MasterVolume; }
    virtual float GetAmbientMasterVolume() const;
    virtual float GetVoiceoverMasterVolume() const { return m_VoiceoverMasterVolume; }
    virtual void UnloadSamples();
    virtual void LoadSamples();
    virtual void ExecuteCommand(const std::string& text);
    virtual void SetLogPlayingSounds(bool on) { m_LogPlayingSounds = on; }
    virtual bool ToggleLogPlayingSounds() { return m_LogPlayingSounds = !m_LogPlayingSounds; }
    virtual void SetLogSoundWork(bool on) { m_LogSoundWork = on; }
    virtual bool ToggleLogSoundWork() { return m_LogSoundWork = !m_LogSoundWork; }
    virtual void SetSoundFilter(const std::string& pattern) { m_SoundFilter = pattern; }
    virtual void DisplayStats();
    virtual std::shared_ptr<CSoundInstance> GetSound(const std::string& path, bool logErrors);
    virtual std::shared_ptr<CSoundInstance> GetSample(const std::string& name, bool logErrors);
    // Reads a ".snd" sound definition into the manager (kept by its path);
    // false when it cannot be read. The value and option the engine core
    // passes along mean nothing to this manager.
    bool LoadSoundDefinition(const std::string& fileName, int32_t value, int32_t option);
    virtual std::weak_ptr<ISoundInstance> PlaySound(const std::shared_ptr<CSoundInstance>& sound,
                                                    bool loadData);
    virtual std::weak_ptr<ISoundInstance> PlaySoundByName(const std::string& name, bool reuse,
                                                          bool logErrors);
    virtual std::weak_ptr<ISoundInstance> PlayVoiceover(const std::string& name, bool logErrors);
    virtual void ForceEndAllSounds();
    virtual void SetSoundsPaused(bool paused);
    virtual std::shared_ptr<CSoundInstance> DoLoadSound(const std::shared_ptr<IStreamReader>& reader,
                                                        const std::string& name);
    virtual std::shared_ptr<CSoundInstance> DoLoadSound(const std::string& path, bool logErrors);
    virtual std::shared_ptr<CSoundInstance> DoLoadSample(const std::string& name, bool logErrors);
    virtual std::shared_ptr<CSoundInstance> FindSound(const std::string& name) const;
    virtual std::shared_ptr<CSoundInstance> TakeScheduledSound(const std::string& name);
    virtual bool ForgetSound(const std::string& name);
    virtual void ApplyAmbientMasterVolume(float volume);

    std::vector<std::shared_ptr<CSoundInstance>> GetPlayingSoundsByGroup(int32_t group) const;
    bool PassesSoundFilter(const std::shared_ptr<ISoundInstance>& sound) const;
    void DrawDebugOverlay();

    bool IsLoggingSoundWork() const { return m_LogSoundWork; }
    bool AreSoundsDisabled() const { return m_SoundsDisabled; }
    bool IsSoundsLoadDisabled() const { return m_SoundsLoadDisabled; }
    std::shared_ptr<IStream> GetDebugStream() const { return m_DebugStream.lock(); }
    const std::list<std::shared_ptr<CSoundInstance>>& GetPlayingSounds() const { return m_PlayingSounds; }
    size_t GetStoppedCount() const { return m_StoppedSounds.size(); }

private:
    bool NameFilterPasses(const std::string& name) const;
    template <class F> void ForEachLiveSound(F&& f);

    std::map<std::string, std::shared_ptr<CSoundInstance>> m_Sounds;
    std::list<std::shared_ptr<CSoundInstance>> m_PlayingSounds;
    std::list<std::weak_ptr<CSoundInstance>> m_StoppedSounds;
    std::list<std::weak_ptr<CSoundInstance>> m_ScheduledForceEnd;
    bool m_SoundsDisabled = false;
    bool m_SoundsLoadDisabled = false;
    bool m_Paused = false;
    bool m_LogPlayingSounds = false;
    bool m_LogSoundWork = false;
    float m_MasterVolume = 0.7f;
    float m_AmbientMasterVolume = 1.0f;
    float m_AmbientTarget = 1.0f;
    float m_AmbientRate = 0.0f;
    float m_VoiceoverMasterVolume = 0.7f;
    int32_t m_PlayCounter = 0;
    std::weak_ptr<IStream> m_DebugStream;
    // The file "teststream" opens: the manager keeps its writer (which owns
    // the file) itself, as a weak reference alone would close it at once.
    std::shared_ptr<IStreamWriter> m_OwnedDebugFile;
    std::string m_SoundFilter;
};

// Updates the sound manager when it exists.
void UpdateSoundManager(float dt);
} // namespace ox
