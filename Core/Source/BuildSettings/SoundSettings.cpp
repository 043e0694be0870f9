#include "BuildSettings/SoundSettings.h"

#include "RTTI/ClassField.h"
#include "SettingsDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_Sounds, "CBuildSettings_Sounds", 0)

namespace
{
const char* const kSoundTypeNames[SNDT_COUNT] = {"Sound", "VoiceOver", "Music"};

constexpr const char* kPreset = "Preset";
constexpr const char* kContainerType = "Container Type";
constexpr const char* kCodec = "Codec";
constexpr const char* kSampleRate = "Sample rate";
constexpr const char* kMono = "Mono";
constexpr const char* kBitRate = "Bit rate";

struct SAudioPreset
{
    const char* m_Name;
    SAudioFormat m_Format;
};

constexpr SAudioPreset kAudioPresets[] = {
    {"PC Sound - High Quality", {AC_WAV, ACD_PCM, SR_44100, false, BR_IRRELEVANT}},
    {"PC Music - High Quality", {AC_OGG, ACD_VORBIS, SR_44100, false, BR_160K}},
    {"iOS Sound - High Quality", {AC_CAF, ACD_IMA4, SR_44100, false, BR_IRRELEVANT}},
    {"iOS Music - High Quality", {AC_CAF, ACD_AAC, SR_44100, false, BR_160K}},
    {"Metro Sound - wav", {AC_WAV, ACD_PCM, SR_44100, false, BR_IRRELEVANT}},
    {"Metro Sound - ima", {AC_CAF, ACD_IMA4, SR_44100, false, BR_IRRELEVANT}},
    {"Metro Music - High Quality", {AC_OGG, ACD_VORBIS, SR_44100, false, BR_160K}},
    {"Android Sound - Medium Quality", {AC_CAF, ACD_IMA4, SR_44100, true, BR_IRRELEVANT}},
    {"Android Music - Medium Quality", {AC_OGG, ACD_VORBIS, SR_44100, true, BR_96K}},
};
constexpr int32_t kAudioPresetCount = int32_t(sizeof(kAudioPresets) / sizeof(kAudioPresets[0]));

// Set while presets are applied: the values that a preset stores are no
// edits by hand.
bool s_ApplyingPreset = false;

class CScopedPresetGuard
{
public:
    CScopedPresetGuard() : m_Saved(s_ApplyingPreset) { s_ApplyingPreset = true; }
    ~CScopedPresetGuard() { s_ApplyingPreset = m_Saved; }
    CScopedPresetGuard(const CScopedPresetGuard&) = delete;
    CScopedPresetGuard& operator=(const CScopedPresetGuard&) = delete;

private:
    bool m_Saved;
};

int32_t FindSoundType(std::string_view name)
{
    for (int32_t i = 0; i < SNDT_COUNT; ++i)
    {
        if (name == kSoundTypeNames[i])
            return i;
    }
    return -1;
}
} // namespace

const char* GetSoundTypeName(int32_t type)
{
    return type >= 0 && type < SNDT_COUNT ? kSoundTypeNames[type] : nullptr;
}

CBuildSettings_Sounds::CBuildSettings_Sounds() = default;

bool CBuildSettings_Sounds::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Sounds;
    using settings::AddField;
    const uint32_t listed = BSF_PICKED_FROM_LIST | BSF_SETTING;
    for (int32_t i = 0; i < SNDT_COUNT; ++i)
    {
        const char* group = kSoundTypeNames[i];
        const size_t at = offsetof(C, m_SoundTypes) + sizeof(SSoundTypeSettings) * size_t(i);
        const size_t format = at + offsetof(SSoundTypeSettings, m_Format);
        AddField<int32_t>(type, at + offsetof(SSoundTypeSettings, m_Preset),
                          {"Audio", group, kPreset, listed});
        AddField<int32_t>(type, format + offsetof(SAudioFormat, m_Container),
                          {"Audio", group, kContainerType, listed});
        AddField<int32_t>(type, format + offsetof(SAudioFormat, m_Codec), {"Audio", group, kCodec, listed});
        AddField<int32_t>(type, format + offsetof(SAudioFormat, m_SampleRate),
                          {"Audio", group, kSampleRate, listed});
        AddField<bool>(type, format + offsetof(SAudioFormat, m_Mono), {"Audio", group, kMono, BSF_SETTING});
        AddField<int32_t>(type, format + offsetof(SAudioFormat, m_BitRate),
                          {"Audio", group, kBitRate, listed});
    }
    return true;
}

uint32_t CBuildSettings_Sounds::GetAudioPresetCount()
{
    return uint32_t(kAudioPresetCount);
}

SAudioFormat CBuildSettings_Sounds::GetAudioPreset(int32_t index)
{
    return index >= 0 && index < kAudioPresetCount ? kAudioPresets[index].m_Format : SAudioFormat();
}

const char* CBuildSettings_Sounds::GetAudioPresetName(int32_t index)
{
    return index >= 0 && index < kAudioPresetCount ? kAudioPresets[index].m_Name : "";
}

int32_t CBuildSettings_Sounds::FindAudioPreset(std::string_view name)
{
    for (int32_t i = 0; i < kAudioPresetCount; ++i)
    {
        if (name == kAudioPresets[i].m_Name)
            return i;
    }
    return kNoPreset;
}

int32_t CBuildSettings_Sounds::GetPreset(int32_t soundType) const
{
    return soundType >= 0 && soundType < SNDT_COUNT ? m_SoundTypes[soundType].m_Preset : kNoPreset;
}

SAudioFormat CBuildSettings_Sounds::GetAudioFormat(int32_t soundType) const
{
    return soundType >= 0 && soundType < SNDT_COUNT ? m_SoundTypes[soundType].m_Format : SAudioFormat();
}

void CBuildSettings_Sounds::ApplyAudioPreset(int32_t soundType, int32_t preset)
{
    const char* group = GetSoundTypeName(soundType);
    if (!group)
        return;
    SetIntProperty(group, kPreset, preset);
    // The preset's own values must not detach the sound type from it again
    // (which they would where the preset index was already stored).
    CScopedPresetGuard guard;
    const SAudioFormat format = GetAudioPreset(preset);
    SetIntProperty(group, kContainerType, format.m_Container);
    SetIntProperty(group, kCodec, format.m_Codec);
    SetIntProperty(group, kSampleRate, format.m_SampleRate);
    SetBoolProperty(group, kMono, format.m_Mono);
    SetIntProperty(group, kBitRate, format.m_BitRate);
}

void CBuildSettings_Sounds::ApplyAudioPresetByName(int32_t soundType, std::string_view name)
{
    ApplyAudioPreset(soundType, FindAudioPreset(name));
}

void CBuildSettings_Sounds::OnPropertyChange(const CClassField& field)
{
    if (!s_ApplyingPreset && !IsRefreshingFields() &&
        field.GetScopeClassUnsafe() == CBuildSettings_Sounds::GetStaticTypeInfoRaw())
    {
        const int32_t soundType = FindSoundType(field.GetGroup());
        if (field.GetName() == kPreset)
        {
            if (soundType >= 0 && m_SoundTypes[soundType].m_Preset != kNoPreset)
            {
                CScopedPresetGuard guard;
                ApplyAudioPreset(soundType, m_SoundTypes[soundType].m_Preset);
            }
        }
        else if (soundType >= 0)
        {
            SetIntProperty(field.GetGroup(), kPreset, kNoPreset);
        }
    }
    Super::OnPropertyChange(field);
}

void CBuildSettings_Sounds::ApplyPlatformDefaults()
{
    Super::ApplyPlatformDefaults();
    const int32_t platform = GetParentPlatform();
    const char* sound = "PC Sound - High Quality";
    const char* music = "PC Music - High Quality";
    if (IsIosFamily(platform))
    {
        sound = "iOS Sound - High Quality";
        music = "iOS Music - High Quality";
    }
    else if (IsAndroidFamily(platform))
    {
        sound = "Android Sound - Medium Quality";
        music = "Android Music - Medium Quality";
    }
    else if (platform == BP_METRO)
    {
        sound = "Metro Sound - wav";
        music = "Metro Music - High Quality";
    }
    ApplyAudioPresetByName(SNDT_SOUND, sound);
    ApplyAudioPresetByName(SNDT_VOICE_OVER, sound);
    ApplyAudioPresetByName(SNDT_MUSIC, music);
}
} // namespace ox
