#pragma once
// Shared pieces of the sound tests: sound objects whose clock the test moves,
// a device that makes them and knows which files exist and how long they
// are, services filled for a test, and XML written inline.
#include "Audio/SoundManager.h"
#include "Audio/SoundServices.h"
#include "Audio2/AudioDeviceMuteController.h"
#include "Audio2/SoundObjects.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "Utilities/Random.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox::test
{
struct SScriptedData
{
    std::string m_Name;
    float m_Duration = 0.0f;
};

// Serves as an effect and as a music object (both faces share one base).
class CScriptedSound final : public ISoundLow, public IMusicLow
{
public:
    explicit CScriptedSound(const std::map<std::string, float>* files) : m_Files(files) {}
    bool Load(const std::string& name) override
    {
        auto it = m_Files->find(name);
        m_Data.reset();
        m_Loads.push_back(name);
        if (it == m_Files->end())
            return false;
        m_Data = std::make_shared<SScriptedData>(SScriptedData{name, it->second});
        return true;
    }
    void Unload() override
    {
        m_Data.reset();
        m_Playing = m_Paused = false;
    }
    bool Play(float start) override
    {
        m_Paused = false;
        m_Position = start;
        m_Playing = m_Data != nullptr;
        return m_Playing;
    }
    bool Resume() override
    {
        if (!m_Paused)
            m_Position = 0.0f;
        m_Paused = false;
        m_Playing = m_Data != nullptr;
        return m_Playing;
    }
    void Stop() override
    {
        m_Playing = m_Paused = false;
        m_Position = 0.0f;
    }
    void Pause() override
    {
        if (m_Playing)
            m_Paused = true;
        m_Playing = false;
    }
    void Refresh() override {}
    bool IsPlaying() override { return m_Playing; }
    bool IsPaused() override { return m_Paused; }
    bool IsLoaded() override { return m_Data != nullptr; }
    bool IsLooped() override { return m_Looped; }
    float GetDuration() override { return m_Data ? m_Data->m_Duration : 0.0f; }
    float GetPosition() override { return m_Position; }
    float GetPitch() override { return m_Pitch; }
    float GetPan() override { return m_Pan; }
    float GetVolume() override { return m_Volume; }
    void SetVolume(float volume) override { m_Volume = volume; }
    void SetPitch(float pitch) override { m_Pitch = pitch; }
    void SetPan(float pan) override { m_Pan = pan; }
    void SetLooped(bool looped) override { m_Looped = looped; }
    std::shared_ptr<ISoundLow> Clone() override
    {
        if (!m_Data)
            return nullptr;
        auto copy = std::make_shared<CScriptedSound>(m_Files);
        copy->m_Data = m_Data;
        return copy;
    }
    // The sound's own clock: a file that is not looped ends at its length.
    void Advance(float dt)
    {
        if (!m_Playing)
            return;
        m_Position += dt;
        float duration = GetDuration();
        if (m_Position < duration)
            return;
        if (m_Looped && duration > 0.0f)
            m_Position = std::fmod(m_Position, duration);
        else
            Stop();
    }
    const std::string LoadedName() const { return m_Data ? m_Data->m_Name : std::string(); }

    std::vector<std::string> m_Loads;

private:
    const std::map<std::string, float>* m_Files;
    std::shared_ptr<SScriptedData> m_Data;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Looped = false;
    float m_Position = 0.0f;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    float m_Pan = 0.0f;
};

class CScriptedDevice final : public CAudioDeviceCommon
{
public:
    bool Initialize(std::shared_ptr<IFileSystem>) override { return true; }
    bool Shutdown() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override
    {
        auto sound = std::make_shared<CScriptedSound>(&m_Files);
        m_Sounds.push_back(sound);
        return sound;
    }
    std::shared_ptr<IMusicLow> CreateMusic() override
    {
        if (m_RefuseMusic)
            return nullptr;
        auto music = std::make_shared<CScriptedSound>(&m_Files);
        m_Sounds.push_back(music);
        return music;
    }
    void SetMasterVolume(float) override {}
    float GetMasterVolume() override { return 1.0f; }
    void Suspend() override {}
    void Resume() override {}
    bool GetSoundInfo(const std::string&, SSoundInfo&) override { return false; }
    void FadeOut(float) override {}
    void FadeIn(float) override {}

    // Moves every live sound's clock.
    void Advance(float dt)
    {
        for (auto& weak : m_Sounds)
            if (auto sound = weak.lock())
                sound->Advance(dt);
    }
    // The live sounds that play the file now.
    int CountPlaying(const std::string& name)
    {
        int count = 0;
        for (auto& weak : m_Sounds)
            if (auto sound = weak.lock())
                count += sound->IsPlaying() && sound->LoadedName() == name;
        return count;
    }

    std::map<std::string, float> m_Files; // the files that load, with their lengths
    std::vector<std::weak_ptr<CScriptedSound>> m_Sounds;
    bool m_RefuseMusic = false;
};

// Services over a scripted device, a seeded generator and a fresh manager;
// everything is put back afterwards.
class SoundFixture
{
public:
    SoundFixture()
    {
        SoundServices() = {};
        SoundServices().m_AudioDevice = [this] { return std::static_pointer_cast<IAudioDevice>(m_Device); };
        Util::SeedRandom(12345);
        CSoundManager::CreateInstance();
    }
    ~SoundFixture()
    {
        CSoundManager::DestroyInstance();
        SoundServices() = {};
        Util::SetRandomSource({});
    }
    CSoundManager& Manager() { return *CSoundManager::GetInstance(); }
    // A manager frame of dt seconds after the sounds' own clocks moved.
    void Step(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Device->Advance(dt);
            Manager().Update(dt);
        }
    }

    std::shared_ptr<CScriptedDevice> m_Device = std::make_shared<CScriptedDevice>();
};

inline std::shared_ptr<IStreamReader> ReaderOf(const std::string& text)
{
    auto stream = Util::CreateMemoryStream(text.data(), uint32_t(text.size()), false, true, "test");
    return Util::CreateStreamReader(stream, true);
}

inline std::shared_ptr<IXMLNode> ParseXml(const std::string& text)
{
    return LoadXMLNode(ReaderOf(text));
}
} // namespace ox::test
