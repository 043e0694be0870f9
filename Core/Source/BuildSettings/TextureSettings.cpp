#include "BuildSettings/TextureSettings.h"

#include "BuildSettings/BuildSettingsServices.h"
#include "SettingsDeclare.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <cmath>
#include <string>

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_Textures, "CBuildSettings_Textures", 0)

namespace
{
const char* const kAtlasTypeNames[AT_COUNT] = {"Compressed", "Optimize For Size",
                                               "Optimize For Size (gradients)", "Best Quality",
                                               "Optimize For Size (alpha)"};
const char* const kContainerFormatNames[TCF_COUNT] = {"DDS", "PVR", "PKM", "JPG"};
const char* const kTextureFormatNames[TF_COUNT] = {"DXT5",    "A8R8G8B8", "OGLPVRTC4", "OGL4444",
                                                   "OGL8888", "ETC1",     "OGLPVRTC2", "JPG"};
const char* const kSceneTypeNames[ST_COUNT] = {"Location",    "HO",   "Cutscene", "Minigame",
                                               "Diary",       "Zoom", "Mainmenu", "Dialog",
                                               "Unspecified", "HUD",  "Items"};

constexpr const char* kAtlasFormat = "Atlas Format";
constexpr const char* kSceneZooming = "Scene Zooming";
constexpr const char* kContainerFormat = "Container Format";
constexpr const char* kTextureFormat = "Texture Format";
constexpr const char* kTextureQuality = "Texture quality";
constexpr const char* kMaxSize = "Max Size";
constexpr const char* kColorDownscale = "Color Downscale";
constexpr const char* kAlphaDownscale = "Alpha Downscale";
constexpr const char* kItemSlotScale = "Item Slot Scale";
constexpr int32_t kDefaultQuality = 95;
// The largest power of two an int holds.
constexpr int32_t kLargestMaxSize = 1 << 30;

int32_t FindName(const char* const* names, int32_t count, std::string_view name, int32_t notFound)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (name == names[i])
            return i;
    }
    return notFound;
}

bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The nearest power of two, rounding in the logarithm (1448 -> 1024, 1449 -> 2048).
int32_t RoundToPowerOfTwo(int32_t value)
{
    const int exponent = static_cast<int>(std::floor(std::log2(static_cast<double>(value)) + 0.5));
    return exponent > 30 ? kLargestMaxSize : (1 << exponent);
}

bool IsJpgAtlas(const SAtlasFormat& format)
{
    return format.m_ContainerFormat == TCF_JPG && format.m_TextureFormat == TF_JPG;
}

// The atlas category settings of a device preset: "Atlas.Category.<n>.Configuration.<key>".
const std::string* FindAtlasProperty(const SDevicePreset& preset, int32_t type, const char* key)
{
    return preset.FindProperty("Atlas.Category." + std::to_string(type + 1) + ".Configuration." + key);
}

int32_t ReadInt(const std::string* text, int32_t fallback)
{
    int32_t value = 0;
    return text && Util::TryParseInt(*text, value) ? value : fallback;
}

bool ReadBool(const std::string* text)
{
    bool value = false;
    return text && Util::TryParseBool(*text, value) && value;
}
} // namespace

const char* GetAtlasTypeName(int32_t type)
{
    return type >= 0 && type < AT_COUNT ? kAtlasTypeNames[type] : "Unknown";
}

const char* GetSceneTypeName(int32_t type)
{
    return type >= 0 && type < ST_COUNT ? kSceneTypeNames[type] : "Unspecified";
}

const char* GetContainerFormatName(int32_t format)
{
    return format >= 0 && format < TCF_COUNT ? kContainerFormatNames[format] : "";
}

const char* GetTextureFormatName(int32_t format)
{
    return format >= 0 && format < TF_COUNT ? kTextureFormatNames[format] : "";
}

int32_t FindContainerFormat(std::string_view name)
{
    return FindName(kContainerFormatNames, TCF_COUNT, name, TCF_UNKNOWN);
}

int32_t FindTextureFormat(std::string_view name)
{
    return FindName(kTextureFormatNames, TF_COUNT, name, TF_UNKNOWN);
}

CBuildSettings_Textures::CBuildSettings_Textures()
{
    for (int32_t i = 0; i < ST_COUNT; ++i)
    {
        m_TexturesDpiFactor[i] = 1.0f;
        m_MaxZoomFactor[i] = 1.0f;
    }
}

bool CBuildSettings_Textures::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Textures;
    using settings::AddField;
    const uint32_t listed = BSF_PICKED_FROM_LIST;
    OX_SETTINGS_FIELD(type, C, m_DefaultDpi, "Textures", "", "Default DPI", 0);
    for (int32_t i = 0; i < AT_COUNT; ++i)
    {
        const char* group = kAtlasTypeNames[i];
        const size_t at = offsetof(C, m_AtlasFormats) + sizeof(SAtlasFormat) * size_t(i);
        AddField<int32_t>(type, at + offsetof(SAtlasFormat, m_ContainerFormat),
                          {kAtlasFormat, group, kContainerFormat, listed});
        AddField<int32_t>(type, at + offsetof(SAtlasFormat, m_TextureFormat),
                          {kAtlasFormat, group, kTextureFormat, listed});
        AddField<int32_t>(type, at + offsetof(SAtlasFormat, m_Quality),
                          {kAtlasFormat, group, kTextureQuality, 0});
        AddField<int32_t>(type, at + offsetof(SAtlasFormat, m_MaxSize),
                          {kAtlasFormat, group, kMaxSize, listed});
        AddField<int32_t>(type, at + offsetof(SAtlasFormat, m_FrameSize),
                          {kAtlasFormat, group, "Frame Size", 0});
        AddField<bool>(type, at + offsetof(SAtlasFormat, m_Dithering), {kAtlasFormat, group, "Dithering", 0});
        AddField<bool>(type, at + offsetof(SAtlasFormat, m_SquareOnly),
                       {kAtlasFormat, group, "Square Only", 0});
        if (i == AT_OPTIMIZE_FOR_SIZE_ALPHA)
        {
            AddField<int32_t>(type, at + offsetof(SAtlasFormat, m_ColorDownscale),
                              {kAtlasFormat, group, kColorDownscale, listed});
            AddField<int32_t>(type, at + offsetof(SAtlasFormat, m_AlphaDownscale),
                              {kAtlasFormat, group, kAlphaDownscale, listed});
        }
    }
    OX_SETTINGS_FIELD(type, C, m_UseOstraTextureFormat, kAtlasFormat, "", "Use Ostra Texture Format", 0);
    for (int32_t i = 0; i < ST_COUNT; ++i)
    {
        const char* group = kSceneTypeNames[i];
        AddField<float>(type, offsetof(C, m_TexturesDpiFactor) + sizeof(float) * size_t(i),
                        {kSceneZooming, group, "Textures DPI factor", 0})
            << FieldPrecision{5} << FieldStep{0.1f};
        AddField<float>(type, offsetof(C, m_MaxZoomFactor) + sizeof(float) * size_t(i),
                        {kSceneZooming, group, "Max Zoom Factor", 0})
            << FieldPrecision{5} << FieldStep{0.1f};
    }
    OX_SETTINGS_FIELD(type, C, m_ItemSlotScale, kSceneZooming, GetSceneTypeName(ST_ITEMS), kItemSlotScale, 0);
    OX_SETTINGS_FIELD(type, C, m_ItemSlotScaleDefault, kSceneZooming, "", "Item Slot Scale Default",
                      BSF_HIDDEN);
    return true;
}

float CBuildSettings_Textures::GetMaxZoomFactor(int32_t sceneType) const
{
    return sceneType >= 0 && sceneType < ST_COUNT ? m_MaxZoomFactor[sceneType] : 1.0f;
}

const SAtlasFormat& CBuildSettings_Textures::GetAtlasFormat(int32_t type) const
{
    static const SAtlasFormat kDefault;
    return type >= 0 && type < AT_COUNT ? m_AtlasFormats[type] : kDefault;
}

void CBuildSettings_Textures::UpdateAlphaDownscaleAvailability()
{
    const SAtlasFormat& format = m_AtlasFormats[AT_OPTIMIZE_FOR_SIZE_ALPHA];
    const bool available =
        (format.m_ContainerFormat == TCF_PKM && format.m_TextureFormat == TF_ETC1) || IsJpgAtlas(format);
    const char* group = kAtlasTypeNames[AT_OPTIMIZE_FOR_SIZE_ALPHA];
    SetPropertyDisabled(group, kColorDownscale, !available);
    SetPropertyDisabled(group, kAlphaDownscale, !available);
}

void CBuildSettings_Textures::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    Super::Initialize(hierarchy);
    UpdateAlphaDownscaleAvailability();
}

void CBuildSettings_Textures::OnLoad()
{
    Super::OnLoad();
    EnsureDragOffset();
    UpdateAlphaDownscaleAvailability();
    if (m_ItemSlotScaleDefault)
    {
        m_ItemSlotScale = m_TexturesDpiFactor[ST_ITEMS];
        m_ItemSlotScaleDefault = false;
    }
    for (int32_t i = 0; i < AT_COUNT; ++i)
    {
        int32_t& size = m_AtlasFormats[i].m_MaxSize;
        if (size == 0 || IsPowerOfTwo(size))
            continue;
        if (size < 0)
        {
            // No power of two is near a negative size; the value stays for the
            // developer to see.
            OX_LOG_WARNING("ox::CBuildSettings_Textures::OnLoad", 1, "Max Size %d of %s in %s is negative",
                           size, kAtlasTypeNames[i], GetName().c_str());
            continue;
        }
        size = RoundToPowerOfTwo(size);
    }
}

void CBuildSettings_Textures::OnPropertyChange(const CClassField& field)
{
    const std::string& name = field.GetName();
    const bool formatChanged = name == kContainerFormat || name == kTextureFormat;
    if (formatChanged && field.GetGroup() == kAtlasTypeNames[AT_OPTIMIZE_FOR_SIZE_ALPHA])
    {
        UpdateAlphaDownscaleAvailability();
    }
    if (IsField(field, GetSceneTypeName(ST_ITEMS), kItemSlotScale) && !IsRefreshingFields())
    {
        m_ItemSlotScaleDefault = false;
    }
    if (name == kTextureQuality)
    {
        for (SAtlasFormat& format : m_AtlasFormats)
        {
            if (format.m_Quality < 1 || format.m_Quality > 100)
                format.m_Quality = kDefaultQuality;
        }
    }
    if (formatChanged)
    {
        for (int32_t i = 0; i < AT_COUNT; ++i)
            SetPropertyDisabled(kAtlasTypeNames[i], kTextureQuality, !IsJpgAtlas(m_AtlasFormats[i]));
    }
    Super::OnPropertyChange(field);
}

void CBuildSettings_Textures::ApplyPlatformDefaults()
{
    Super::ApplyPlatformDefaults();
    const int32_t platform = GetParentPlatform();
    if (IsAndroidFamily(platform))
    {
        for (int32_t i = 0; i < AT_COUNT; ++i)
        {
            SAtlasFormat& format = m_AtlasFormats[i];
            format = SAtlasFormat();
            format.m_ContainerFormat = TCF_PKM;
            format.m_TextureFormat = TF_ETC1;
            format.m_FrameSize = 4;
            if (i == AT_BEST_QUALITY)
            {
                format.m_ContainerFormat = TCF_PVR;
                format.m_TextureFormat = TF_OGL8888;
                format.m_FrameSize = 1;
            }
        }
    }
    else
    {
        const std::vector<std::string>& devices = GetSupportedDevices();
        const SDevicePreset* preset = BuildSettingsServices().FindDevicePreset(
            devices.empty() ? std::string("windows") : devices.front());
        for (int32_t i = 0; i < AT_COUNT; ++i)
        {
            SAtlasFormat& format = m_AtlasFormats[i];
            if (i < AT_OPTIMIZE_FOR_SIZE_ALPHA && preset && preset->FindProperty("Atlas.Configured"))
            {
                const std::string* container = FindAtlasProperty(*preset, i, "Type");
                const std::string* texture = FindAtlasProperty(*preset, i, "Format");
                format.m_ContainerFormat = FindContainerFormat(container ? *container : std::string());
                format.m_TextureFormat = FindTextureFormat(texture ? *texture : std::string());
                format.m_MaxSize = ReadInt(FindAtlasProperty(*preset, i, "MaxSize"), 1024);
                format.m_FrameSize = ReadInt(FindAtlasProperty(*preset, i, "FrameSize"), 1);
                format.m_Dithering = ReadBool(FindAtlasProperty(*preset, i, "Dithering"));
                format.m_SquareOnly = ReadBool(FindAtlasProperty(*preset, i, "SquareOnly"));
            }
            else if (i == AT_OPTIMIZE_FOR_SIZE_ALPHA && preset)
            {
                format = m_AtlasFormats[AT_COMPRESSED];
            }
            else
            {
                format.m_ContainerFormat = TCF_DDS;
                format.m_TextureFormat = TF_DXT5;
                format.m_MaxSize = 1024;
                format.m_FrameSize = 1;
                format.m_Dithering = false;
                format.m_SquareOnly = false;
            }
        }
    }
    if (platform == BP_IOS)
        m_MaxZoomFactor[ST_HO] = 2.0f;
    m_ItemSlotScale = 1.0f;
    m_ItemSlotScaleDefault = false;
    ReportAllFieldsChanged();
}
} // namespace ox
