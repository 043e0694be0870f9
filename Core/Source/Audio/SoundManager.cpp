#include "Audio/SoundManager.h"
#include "Audio/SoundInstance.h"
#include "Audio/SoundServices.h"
#include "Audio/SoundWorkLog.h"
#include "Audio2/AudioDevice.h"
#include "Audio2/SoundObjects.h"
#include "FileSystem/IFileSystem.h"
#include "IO/IStream.h"
#include "IO/IStreamWriter.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"
#include <algorithm>
#include <cmath>
#include <regex>

namespace ox
{
namespace
{
std::shared_ptr<CSoundManager> g_Manager;

bool EndsWithWav(const std::string& name)
{
    if (name.size() <= 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".wav";
}

// The filter is a designer's pattern; one that does not compile lets nothing
// through rather than throwing.
bool RegexMatches(const std::string& pattern, const std::string& text)
{
    try
    {
        return std::regex_search(text, std::regex(pattern));
    }
    catch (const std::regex_error&)
    {
        return false;
    }
}
} // namespace

void CSoundManager::CreateInstance()
{
    if (!g_Manager)
        g_Manager = std::make_shared<CSoundManager>();
}

std::shared_ptr<CSoundManager> CSoundManager::GetInstance()
{
    return g_Manager;
}

void CSoundManager::DestroyInstance()
{
    g_Manager.reset();
}

void UpdateSoundManager(float dt)
{
    if (auto manager = CSoundManager::GetInstance())
        manager->Update(dt);
}

CSoundManager::CSoundManager() = default;
CSoundManager::~CSoundManager() = default;

template <class F> void CSoundManager::ForEachLiveSound(F&& f)
{
    for (auto& sound : m_PlayingSounds)
        f(*sound);
    for (auto& weak : m_StoppedSounds)
        if (auto sound = weak.lock())
            f(*sound);
}

bool CSoundManager::NameFilterPasses(const std::string& name) const
{
    return m_SoundFilter.empty() || RegexMatches(m_SoundFilter, name);
}

bool CSoundManager::PassesSoundFilter(const std::shared_ptr<ISoundInstance>& sound) const
{
    auto instance = std::dynamic_pointer_cast<CSoundInstance>(sound);
    return instance && NameFilterPasses(instance->GetName());
}

// --- Playing ----------------------------------------------------------------

std::weak_ptr<ISoundInstance> CSoundManager::PlaySound(const std::shared_ptr<CSoundInstance>& sound,
                                                       bool loadData)
{
    if (m_SoundsDisabled || !PassesSoundFilter(sound))
        return {};
    if (sound->GetLiveCount() > 10)
    {
        OX_LOG_ERROR("ox::CSoundManager::PlaySound", 0,
                     "More than 10 instances of sound '%s' are playing already - skipping play!",
                     sound->GetName().c_str());
        return {};
    }
    sound->SetIndex(int16_t(m_PlayCounter & 0xFFFF));
    m_PlayCounter = int32_t(uint32_t(m_PlayCounter) + 1u);
    if (loadData)
        sound->LoadData();
    sound->SetMasterVolume(sound->IsVoiceover() ? m_VoiceoverMasterVolume : m_MasterVolume);
    sound->SetAmbientVolume(m_AmbientMasterVolume);
    sound->Play();
    m_PlayingSounds.push_back(sound);
    if (m_LogPlayingSounds)
        OX_LOG_INFO("ox::CSoundManager::PlaySound", 0, "Playing sound '%s' (%f,%f)", sound->GetName().c_str(),
                    double(m_MasterVolume), double(m_AmbientMasterVolume));
    return std::weak_ptr<ISoundInstance>(sound);
}

std::weak_ptr<ISoundInstance> CSoundManager::PlaySoundByName(const std::string& name, bool reuse,
                                                             bool logErrors)
{
    if (m_SoundsDisabled || !NameFilterPasses(name) || name.empty())
        return {};
    if (reuse)
        if (auto scheduled = TakeScheduledSound(name))
            return std::weak_ptr<ISoundInstance>(scheduled);
    auto definition = FindSound(name);
    if (!definition && !m_SoundsLoadDisabled)
        definition = GetSound(name, logErrors);
    if (!definition)
        return {};
    return PlaySound(std::static_pointer_cast<CSoundInstance>(definition->Clone(false)), true);
}

std::weak_ptr<ISoundInstance> CSoundManager::PlaySoundByName(const std::string& name, bool reuse)
{
    if (m_SoundsDisabled || !NameFilterPasses(name))
        return {};
    return PlaySoundByName(name, reuse, true);
}

std::weak_ptr<ISoundInstance> CSoundManager::PlayVoiceover(const std::string& name, bool logErrors)
{
    if (m_SoundsDisabled || !NameFilterPasses(name) || name.empty())
        return {};
    auto definition = FindSound(name);
    if (!definition && !m_SoundsLoadDisabled)
        definition = GetSound(name, logErrors);
    if (!definition)
        return {};
    auto copy = std::static_pointer_cast<CSoundInstance>(definition->Clone(false));
    copy->SetVoiceover(true);
    return PlaySound(copy, true);
}

std::weak_ptr<ISoundInstance> CSoundManager::PlaySample(const std::string& name)
{
    if (m_SoundsDisabled || name.empty())
        return {};
    auto definition = FindSound(name);
    if (!definition && !m_SoundsLoadDisabled)
        definition = GetSample(name, false);
    if (!definition)
        return {};
    return PlaySound(std::static_pointer_cast<CSoundInstance>(definition->Clone(false)), true);
}

std::weak_ptr<ISoundInstance> CSoundManager::PlaySound(const std::shared_ptr<ISoundInstance>& sound)
{
    if (m_SoundsDisabled || !sound)
        return {};
    auto instance = std::dynamic_pointer_cast<CSoundInstance>(sound);
    if (!instance)
    {
        ox_assert_internal(__FILE__, __LINE__, "PlaySound",
                           "dynamic_pointer_cast<CSoundInstance>( pISound )");
        return {};
    }
    if (!PassesSoundFilter(instance))
        return {};
    auto copy = std::static_pointer_cast<CSoundInstance>(instance->Clone(true));
    copy->SetUserPaused(false);
    return PlaySound(copy, false);
}

std::weak_ptr<ISoundInstance> CSoundManager::PlaySoundFromText(const std::string& text)
{
    auto stream = Util::CreateMemoryStream(text.data(), uint32_t(text.size()), false, true, "Sound");
    auto definition = DoLoadSound(Util::CreateStreamReader(stream, true), "CustomGivenSound");
    if (!definition)
        return {};
    return PlaySound(definition, true);
}

// --- Stopping and ending ----------------------------------------------------

void CSoundManager::StopSound(const std::string& name, bool fadeOut)
{
    for (auto it = m_PlayingSounds.begin(); it != m_PlayingSounds.end();)
    {
        auto& sound = *it;
        if (sound->GetName() != name)
        {
            ++it;
            continue;
        }
        if (fadeOut)
        {
            sound->ForceEnd();
            ++it;
            continue;
        }
        m_StoppedSounds.push_back(sound);
        sound->Stop();
        it = m_PlayingSounds.erase(it);
    }
}

void CSoundManager::StopAllSounds()
{
    for (auto& sound : m_PlayingSounds)
    {
        sound->Stop();
        m_StoppedSounds.push_back(sound);
    }
    m_PlayingSounds.clear();
}

void CSoundManager::ForceEndAllSounds()
{
    if (m_LogPlayingSounds)
    {
        OX_LOG_INFO("ox::CSoundManager::ForceEndAllSounds", 0, "Force end for all %d sounds",
                    int(m_PlayingSounds.size()));
        DisplayStats();
    }
    for (auto& sound : m_PlayingSounds)
        sound->ForceEnd();
}

void CSoundManager::ScheduleForceEnd(const std::shared_ptr<ISoundInstance>& sound)
{
    auto instance = std::dynamic_pointer_cast<CSoundInstance>(sound);
    if (!instance || instance->IsForceEnded())
        return;
    for (auto& weak : m_ScheduledForceEnd)
        if (weak.lock() == instance)
            return;
    m_ScheduledForceEnd.push_back(instance);
}

std::shared_ptr<CSoundInstance> CSoundManager::TakeScheduledSound(const std::string& name)
{
    for (auto it = m_ScheduledForceEnd.begin(); it != m_ScheduledForceEnd.end(); ++it)
    {
        auto sound = it->lock();
        if (sound && !sound->IsForceEnded() && sound->GetName() == name)
        {
            m_ScheduledForceEnd.erase(it);
            return sound;
        }
    }
    return nullptr;
}

// --- Pausing and volumes ----------------------------------------------------

void CSoundManager::SetActive(bool active)
{
    bool paused = !active;
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    for (auto& sound : m_PlayingSounds)
        sound->SetPaused(m_Paused);
}

void CSoundManager::SetSoundsPaused(bool paused)
{
    for (auto& sound : m_PlayingSounds)
        sound->SetUserPaused(paused);
}

void CSoundManager::SetMasterVolume(float volume)
{
    m_MasterVolume = std::clamp(volume, 0.0f, 1.0f);
    ForEachLiveSound(
        [this](CSoundInstance& sound)
        {
            if (!sound.IsVoiceover())
                sound.SetMasterVolume(m_MasterVolume);
        });
}

void CSoundManager::SetVoiceoverMasterVolume(float volume)
{
    m_VoiceoverMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    ForEachLiveSound(
        [this](CSoundInstance& sound)
        {
            if (sound.IsVoiceover())
                sound.SetMasterVolume(m_VoiceoverMasterVolume);
        });
}

void CSoundManager::ApplyAmbientMasterVolume(float volume)
{
    m_AmbientMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    ForEachLiveSound([this](CSoundInstance& sound) { sound.SetAmbientVolume(m_AmbientMasterVolume); });
}

void CSoundManager::SetAmbientMasterVolume(float volume, float seconds)
{
    if (m_LogPlayingSounds)
        OX_LOG_INFO("ox::CSoundManager::SetAmbientMasterVolume", 0, "SetAmbientMasterVolume( %f , %f )",
                    double(volume), double(seconds));
    float target = std::clamp(volume, 0.0f, 1.0f);
    m_AmbientTarget = target;
    // No time (or a negative one, which would ramp away from the target)
    // means at once.
    if (seconds > 0.0f && target != m_AmbientMasterVolume)
    {
        m_AmbientRate = (target - m_AmbientMasterVolume) / seconds;
        return;
    }
    m_AmbientRate = 0.0f;
    ApplyAmbientMasterVolume(target);
}

float CSoundManager::GetAmbientMasterVolume() const
{
    return m_AmbientRate != 0.0f ? m_AmbientTarget : m_AmbientMasterVolume;
}

// --- Switches ---------------------------------------------------------------

void CSoundManager::DisableSounds()
{
    StopAllSounds();
    m_SoundsDisabled = true;
    OX_LOG_INFO("ox::CSoundManager::DisableSounds", 0, "Sounds disabled");
}

void CSoundManager::EnableSounds()
{
    if (!m_SoundsDisabled)
        return;
    m_SoundsDisabled = false;
    OX_LOG_INFO("ox::CSoundManager::EnableSounds", 0, "Sounds enabled");
}

void CSoundManager::DisableSoundsLoad()
{
    if (m_SoundsLoadDisabled)
        return;
    m_SoundsLoadDisabled = true;
    OX_LOG_INFO("ox::CSoundManager::DisableSoundsLoad", 0, "Sounds load disabled");
}

void CSoundManager::EnableSoundsLoad()
{
    if (!m_SoundsLoadDisabled)
        return;
    m_SoundsLoadDisabled = false;
    OX_LOG_INFO("ox::CSoundManager::EnableSoundsLoad", 0, "Sounds load enabled");
}

void CSoundManager::SetDebugStream(const std::shared_ptr<IStream>& stream)
{
    m_DebugStream = stream;
    if (m_OwnedDebugFile && stream != m_OwnedDebugFile->GetStream())
        m_OwnedDebugFile.reset();
}

// --- Definitions ------------------------------------------------------------

std::shared_ptr<CSoundInstance> CSoundManager::FindSound(const std::string& name) const
{
    auto it = m_Sounds.find(name);
    return it == m_Sounds.end() ? nullptr : it->second;
}

std::shared_ptr<CSoundInstance> CSoundManager::GetSound(const std::string& path, bool logErrors)
{
    if (path.empty())
        return nullptr;
    if (auto found = FindSound(path))
        return found;
    auto loaded = DoLoadSound(path, logErrors);
    if (loaded)
        m_Sounds[path] = loaded;
    return loaded;
}

bool CSoundManager::LoadSoundDefinition(const std::string& fileName, int32_t value, int32_t option)
{
    (void)value;
    (void)option;
    return GetSound(fileName, true) != nullptr;
}

std::shared_ptr<CSoundInstance> CSoundManager::GetSample(const std::string& name, bool logErrors)
{
    if (name.empty())
        return nullptr;
    if (auto found = FindSound(name))
        return found;
    auto loaded = DoLoadSample(name, logErrors);
    if (loaded)
        m_Sounds[name] = loaded;
    return loaded;
}

std::shared_ptr<CSoundInstance> CSoundManager::DoLoadSound(const std::string& path, bool logErrors)
{
    if (path.empty())
        return nullptr;
    IFileSystem* files = SoundServices().m_FileSystem;
    std::shared_ptr<IStreamReader> reader;
    if (files && files->FileExists(path))
        reader = files->ReadStream(path);
    if (reader)
        return DoLoadSound(reader, path);
    if (logErrors)
        OX_LOG_ERROR("ox::CSoundManager::DoLoadSound", 0, "Failed to open file %s", path.c_str());
    return nullptr;
}

std::shared_ptr<CSoundInstance> CSoundManager::DoLoadSound(const std::shared_ptr<IStreamReader>& reader,
                                                           const std::string& name)
{
    if (!reader)
        return nullptr;
    auto document = LoadXMLNode(reader);
    if (!document)
    {
        OX_LOG_ERROR("ox::CSoundManager::DoLoadSound", 0, "Failed to create xml for file %s", name.c_str());
        LogToDebugStream("E:Failed to create xml for file %s", name.c_str());
        return nullptr;
    }
    auto sound = std::make_shared<CSoundInstance>();
    if (!sound->LoadFromXml(document.get()))
    {
        OX_LOG_ERROR("ox::CSoundManager::DoLoadSound", 0, "Failed to load sound %s", name.c_str());
        LogToDebugStream("E:Failed to load sound %s", name.c_str());
        return nullptr;
    }
    sound->SetName(name);
    if (m_LogPlayingSounds)
        OX_LOG_INFO("ox::CSoundManager::DoLoadSound", 0, "Sound %s loaded", name.c_str());
    return sound;
}

std::shared_ptr<CSoundInstance> CSoundManager::DoLoadSample(const std::string& name, bool)
{
    if (name.empty())
        return nullptr;
    auto sound = std::make_shared<CSoundInstance>();
    sound->CreateFromFile(name);
    sound->SetName(name);
    if (m_LogPlayingSounds)
        OX_LOG_INFO("ox::CSoundManager::DoLoadSample", 0, "Sound %s loaded", name.c_str());
    return sound;
}

bool CSoundManager::CanLoadSound(const std::string& path)
{
    return DoLoadSound(path, true) != nullptr;
}

std::shared_ptr<CSoundInstance> CSoundManager::ReloadSound(const std::string& path)
{
    auto sound = FindSound(path);
    if (!sound)
        return GetSound(path, true);
    IFileSystem* files = SoundServices().m_FileSystem;
    auto reader = files && files->FileExists(path) ? files->ReadStream(path) : nullptr;
    auto document = reader ? LoadXMLNode(reader) : nullptr;
    if (!document)
        return nullptr;
    sound->UnloadData();
    if (!sound->LoadFromXml(document.get()))
        return nullptr;
    sound->LoadData();
    return sound;
}

void CSoundManager::ReloadAllSounds()
{
    std::vector<std::string> names;
    for (const auto& [name, sound] : m_Sounds)
        names.push_back(name);
    for (const auto& name : names)
        ReloadSound(name);
}

bool CSoundManager::ForgetSound(const std::string& name)
{
    auto it = m_Sounds.find(name);
    if (it == m_Sounds.end() || !it->second)
        return false;
    it->second.reset();
    return true;
}

void CSoundManager::UnloadSoundData(const std::shared_ptr<ISoundInstance>& sound)
{
    if (sound)
        sound->UnloadData();
}

void CSoundManager::UnloadSamples()
{
    ForEachLiveSound([](CSoundInstance& sound) { sound.UnloadData(); });
    for (auto& [name, sound] : m_Sounds)
        if (sound)
            sound->UnloadData();
}

void CSoundManager::LoadSamples()
{
    ForEachLiveSound([](CSoundInstance& sound) { sound.LoadData(); });
}

bool CSoundManager::GatherSoundFiles(const std::string& path, std::vector<std::string>& names,
                                     bool platformNames)
{
    auto sound = FindSound(path);
    if (!sound)
        sound = DoLoadSound(path, false);
    size_t first = names.size();
    if (sound)
        sound->CollectFileNames(names);
    const SSoundServices& services = SoundServices();
    std::string preset = services.m_DevicePresetName ? services.m_DevicePresetName() : std::string();
    bool cafPlatform =
        (services.m_IsPlatform && services.m_IsPlatform(2)) || preset == "kindle_fire" || preset == "metro";
    if (platformNames && cafPlatform)
        for (size_t i = first; i < names.size(); ++i)
            if (EndsWithWav(names[i]))
                names[i].replace(names[i].size() - 4, 4, ".caf");
    return true;
}

std::vector<float> CSoundManager::GetSampleDurations(const std::string& path)
{
    std::vector<float> durations;
    std::vector<std::string> names;
    const SSoundServices& services = SoundServices();
    if (services.m_GatherSoundFiles)
        services.m_GatherSoundFiles(path, names, false);
    auto device = services.m_AudioDevice ? services.m_AudioDevice() : nullptr;
    auto sound = device ? device->CreateSound() : nullptr;
    if (!sound)
        return durations;
    // A file that does not load has no length: 0, never the length of the
    // file before it.
    for (const auto& name : names)
        durations.push_back(sound->Load(name) ? sound->GetDuration() : 0.0f);
    sound->Unload();
    return durations;
}

std::vector<std::shared_ptr<CSoundInstance>> CSoundManager::GetPlayingSoundsByGroup(int32_t group) const
{
    std::vector<std::shared_ptr<CSoundInstance>> out;
    for (const auto& sound : m_PlayingSounds)
        if (sound->m_GroupID == group)
            out.push_back(sound);
    return out;
}

// --- The frame --------------------------------------------------------------

void CSoundManager::Update(float dt)
{
    DrawDebugOverlay();
    if (m_Paused)
        return;
    if (m_AmbientRate != 0.0f)
    {
        if (std::fabs(m_AmbientRate * dt) > std::fabs(m_AmbientTarget - m_AmbientMasterVolume))
        {
            m_AmbientMasterVolume = m_AmbientTarget;
            m_AmbientRate = 0.0f;
        }
        else
            m_AmbientMasterVolume += m_AmbientRate * dt;
        ApplyAmbientMasterVolume(m_AmbientMasterVolume);
    }
    for (auto it = m_StoppedSounds.begin(); it != m_StoppedSounds.end();)
    {
        auto sound = it->lock();
        if (sound && !sound->IsPlaying())
        {
            ++it;
            continue;
        }
        if (sound)
            m_PlayingSounds.push_back(sound);
        it = m_StoppedSounds.erase(it);
    }
    for (auto it = m_PlayingSounds.begin(); it != m_PlayingSounds.end();)
    {
        (*it)->Update(dt);
        if ((*it)->IsPlaying())
        {
            ++it;
            continue;
        }
        m_StoppedSounds.push_back(*it);
        it = m_PlayingSounds.erase(it);
    }
    auto scheduled = std::move(m_ScheduledForceEnd);
    m_ScheduledForceEnd.clear();
    for (auto& weak : scheduled)
        if (auto sound = weak.lock())
            sound->ForceEnd();
}

void CSoundManager::DrawDebugOverlay()
{
    const SSoundServices& services = SoundServices();
    if (!services.m_HasDebugFlags || !services.m_HasDebugFlags(5) || !services.m_AddDebugText)
        return;
    static const float kPlaying[4] = {1, 1, 0, 1};
    static const float kPaused[4] = {0, 0, 1, 1};
    for (bool paused : {false, true})
    {
        bool heading = false;
        for (const auto& sound : m_PlayingSounds)
        {
            if (sound->IsUserPaused() != paused)
                continue;
            const float(&colour)[4] = paused ? kPaused : kPlaying;
            if (!heading)
                services.m_AddDebugText(paused ? "PAUSED SOUNDS:" : "PLAYING SOUNDS:", colour, 1.0f);
            heading = true;
            services.m_AddDebugText(sound->GetName(), colour, 1.0f);
        }
    }
}

void CSoundManager::DisplayStats()
{
    const char* f = "ox::CSoundManager::DisplayStats";
    OX_LOG_INFO(f, 0, "m_SoundsDisabled = %d", int(m_SoundsDisabled));
    OX_LOG_INFO(f, 0, "m_SoundsLoadDisabled = %d", int(m_SoundsLoadDisabled));
    OX_LOG_INFO(f, 0, "m_Paused = %d", int(m_Paused));
    OX_LOG_INFO(f, 0, "m_LogPlayingSounds = %d", int(m_LogPlayingSounds));
    OX_LOG_INFO(f, 0, "m_LogSoundWork = %d", int(m_LogSoundWork));
    OX_LOG_INFO(f, 0, "MasterVolume = %f", double(m_MasterVolume));
    OX_LOG_INFO(f, 0, "AmbientMasterVolume = %f", double(m_AmbientMasterVolume));
    OX_LOG_INFO(f, 0, "VoiceoverMasterVolume = %f", double(m_VoiceoverMasterVolume));
    OX_LOG_INFO(f, 0, "Number of playing sounds: %d", int(m_PlayingSounds.size()));
    int position = 0;
    for (const auto& sound : m_PlayingSounds)
        OX_LOG_INFO(f, 0, "   [%d] = '%s'", position++, sound->GetName().c_str());
    OX_LOG_INFO(f, 0, "Number of toped sounds: %d", int(m_StoppedSounds.size()));
    position = 0;
    for (const auto& weak : m_StoppedSounds)
    {
        if (auto sound = weak.lock())
            OX_LOG_INFO(f, 0, "   [%d] = '%s'", position, sound->GetName().c_str());
        ++position;
    }
}

void CSoundManager::ExecuteCommand(const std::string& text)
{
    static const std::regex kWord("[.A-Za-z0-9_-]+\\b");
    std::vector<std::string> words;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kWord); it != std::sregex_iterator(); ++it)
        words.push_back(it->str());
    if (words.empty())
        return;
    const char* f = "ox::CSoundManager::ExecuteCommand";
    const std::string& word = words[0];
    if (word == "unloaddata")
    {
        OX_LOG_WARNING(f, 0, "Sound Manager - Unload Samples");
        UnloadSamples();
    }
    else if (word == "loaddata")
    {
        OX_LOG_WARNING(f, 0, "Sound Manager - Load Samples");
        LoadSamples();
    }
    else if (word == "logwork" && words.size() > 1)
    {
        m_LogSoundWork = StringToInt(words[1].c_str(), words[1].size()) != 0;
        OX_LOG_WARNING(f, 0, "Sound Manager - Log Sound Work %d", m_LogSoundWork ? 1 : 0);
    }
    else if (word == "teststream")
    {
        IFileSystem* files = SoundServices().m_FileSystem;
        m_OwnedDebugFile = files ? files->WriteStream("SoundDebug.txt", "./", 0) : nullptr;
        SetDebugStream(m_OwnedDebugFile ? m_OwnedDebugFile->GetStream() : nullptr);
    }
    else if (word == "disable")
        DisableSounds();
    else if (word == "enable")
        EnableSounds();
    else if (word == "disableload")
        DisableSoundsLoad();
    else if (word == "enableload")
        EnableSoundsLoad();
    else
        OX_LOG_WARNING(f, 0, "Unknown sound command '%s'", word.c_str());
}
} // namespace ox
