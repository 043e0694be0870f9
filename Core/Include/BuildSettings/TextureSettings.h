#pragma once

// The texture part of a resources set: the default DPI, the atlas format of
// each atlas type, the DPI factor and largest zoom of each scene type and the
// scale of item slots.

#include "BuildSettings/ResourcesSetBase.h"

#include <cstdint>
#include <string_view>

namespace ox
{
enum EAtlasType : int32_t
{
    AT_COMPRESSED = 0,
    AT_OPTIMIZE_FOR_SIZE = 1,
    AT_OPTIMIZE_FOR_SIZE_GRADIENTS = 2,
    AT_BEST_QUALITY = 3,
    AT_OPTIMIZE_FOR_SIZE_ALPHA = 4,
    AT_COUNT = 5,
};

enum ETextureContainerFormat : int32_t
{
    TCF_DDS = 0,
    TCF_PVR = 1,
    TCF_PKM = 2,
    TCF_JPG = 3,
    TCF_COUNT = 4,
    TCF_UNKNOWN = 5, // what a name that is not listed reads as
};

enum ETextureFormat : int32_t
{
    TF_DXT5 = 0,
    TF_A8R8G8B8 = 1,
    TF_OGLPVRTC4 = 2,
    TF_OGL4444 = 3,
    TF_OGL8888 = 4,
    TF_ETC1 = 5,
    TF_OGLPVRTC2 = 6,
    TF_JPG = 7,
    TF_COUNT = 8,
    TF_UNKNOWN = 9, // what a name that is not listed reads as
};

enum ESceneType : int32_t
{
    ST_LOCATION = 0,
    ST_HO = 1,
    ST_CUTSCENE = 2,
    ST_MINIGAME = 3,
    ST_DIARY = 4,
    ST_ZOOM = 5,
    ST_MAINMENU = 6,
    ST_DIALOG = 7,
    ST_UNSPECIFIED = 8,
    ST_HUD = 9,
    ST_ITEMS = 10,
    ST_COUNT = 11,
};

// Names of the enumerations (the sub-categories of the per-type fields).
const char* GetAtlasTypeName(int32_t type);         // "Unknown" past the end
const char* GetSceneTypeName(int32_t type);         // "Unspecified" past the end
const char* GetContainerFormatName(int32_t format); // "" past the end
const char* GetTextureFormatName(int32_t format);   // "" past the end
// Whole-name look-ups; TCF_UNKNOWN / TF_UNKNOWN for a name not listed.
int32_t FindContainerFormat(std::string_view name);
int32_t FindTextureFormat(std::string_view name);

struct SAtlasFormat
{
    int32_t m_ContainerFormat = TCF_DDS;
    int32_t m_TextureFormat = TF_DXT5;
    int32_t m_MaxSize = 1024;
    int32_t m_FrameSize = 1;
    int32_t m_Quality = 95; // 1 to 100
    int32_t m_ColorDownscale = 1;
    int32_t m_AlphaDownscale = 2;
    bool m_Dithering = false;
    bool m_SquareOnly = false;
};

class CBuildSettings_Textures : public CBuildSettings_ResourcesSetBase
{
    OX_RTTI_CLASS(CBuildSettings_Textures, CBuildSettings_ResourcesSetBase)
public:
    CBuildSettings_Textures();

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    // After loading: the drag offset, the downscale availability, the item
    // slot scale still to be taken, and every "Max Size" made a power of two.
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;
    void ApplyPlatformDefaults() override;

    // 1.0 past the last scene type.
    float GetMaxZoomFactor(int32_t sceneType) const;
    float GetItemSlotScale() const { return m_ItemSlotScale; }
    float GetDefaultDpi() const { return m_DefaultDpi; }
    const SAtlasFormat& GetAtlasFormat(int32_t type) const;
    // The two downscale fields are available exactly for PKM with ETC1 and
    // JPG with JPG atlases of type "Optimize For Size (alpha)".
    void UpdateAlphaDownscaleAvailability();

private:
    float m_DefaultDpi = 100.0f;
    SAtlasFormat m_AtlasFormats[AT_COUNT];
    bool m_UseOstraTextureFormat = false;
    float m_TexturesDpiFactor[ST_COUNT];
    float m_MaxZoomFactor[ST_COUNT];
    float m_ItemSlotScale = 1.0f;
    bool m_ItemSlotScaleDefault = true;
};
} // namespace ox
