#pragma once

// The sound part of a resources set: how the sounds of each sound type are
// converted, either following one of the named audio presets or set by hand.

#include "BuildSettings/TextSettings.h"

#include <cstdint>
#include <string_view>

namespace ox
{
enum ESoundType : int32_t
{
    SNDT_SOUND = 0,
    SNDT_VOICE_OVER = 1,
    SNDT_MUSIC = 2,
    SNDT_COUNT = 3,
};

enum EAudioContainer : int32_t
{
    AC_WAV = 0,
    AC_OGG = 1,
    AC_CAF = 2,
    AC_M4A = 3,
};

enum EAudioCodec : int32_t
{
    ACD_PCM = 0,
    ACD_VORBIS = 1,
    ACD_AAC = 2,
    ACD_IMA4 = 3,
    ACD_ALAC = 4,
};

enum ESampleRate : int32_t
{
    SR_8000 = 0,
    SR_11025 = 1,
    SR_16000 = 2,
    SR_22050 = 3,
    SR_32000 = 4,
    SR_44100 = 5,
    SR_48000 = 6,
};

enum EBitRate : int32_t
{
    BR_IRRELEVANT = 0,
    BR_64K = 1,
    BR_80K = 2,
    BR_96K = 3,
    BR_128K = 4,
    BR_160K = 5,
    BR_192K = 6,
    BR_224K = 7,
    BR_256K = 8,
    BR_320K = 9,
};

// "Sound", "VoiceOver", "Music"; null past the end.
const char* GetSoundTypeName(int32_t type);

// The conversion of one sound type.
struct SAudioFormat
{
    int32_t m_Container = AC_WAV;
    int32_t m_Codec = ACD_PCM;
    int32_t m_SampleRate = SR_44100;
    bool m_Mono = false;
    int32_t m_BitRate = BR_IRRELEVANT;

    bool operator==(const SAudioFormat& other) const = default;
};

class CBuildSettings_Sounds : public CBuildSettings_Texts
{
    OX_RTTI_CLASS(CBuildSettings_Sounds, CBuildSettings_Texts)
public:
    static constexpr int32_t kNoPreset = -1;

    CBuildSettings_Sounds();

    void ApplyPlatformDefaults() override;
    // Choosing a preset applies it; changing a value by hand detaches the
    // sound type from its preset.
    void OnPropertyChange(const CClassField& field) override;

    static uint32_t GetAudioPresetCount();
    // The preset's values; WAV, PCM, 44100, stereo, irrelevant bit rate for
    // an index outside the table.
    static SAudioFormat GetAudioPreset(int32_t index);
    // The preset's name, "" outside the table.
    static const char* GetAudioPresetName(int32_t index);
    // The index of the preset of exactly that name, or kNoPreset.
    static int32_t FindAudioPreset(std::string_view name);

    // Stores the preset index and the preset's values for the sound type, each
    // as an edit of its property.
    void ApplyAudioPreset(int32_t soundType, int32_t preset);
    void ApplyAudioPresetByName(int32_t soundType, std::string_view name);

    // kNoPreset for a sound type outside the table.
    int32_t GetPreset(int32_t soundType) const;
    // The defaults for a sound type outside the table.
    SAudioFormat GetAudioFormat(int32_t soundType) const;

private:
    struct SSoundTypeSettings
    {
        int32_t m_Preset = 0;
        SAudioFormat m_Format;
    };
    SSoundTypeSettings m_SoundTypes[SNDT_COUNT];
};
} // namespace ox
