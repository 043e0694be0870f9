// Texture settings of a resources set: atlas sizes after loading, quality and
// downscale availability, and the defaults of each platform.

#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/ResourcesSet.h"
#include "BuildTestSupport.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace ox
{
namespace
{
class TextureSettingsTest : public test::BuildSettingsFixture
{
protected:
    std::shared_ptr<CBuildSettings_ResourcesSet> MakeSet(int32_t platform, const std::string& devices = "")
    {
        auto group = Create<CBuildSettings_ResSetGroup>("group");
        group->SetTargetPlatform(platform);
        auto set = Create<CBuildSettings_ResourcesSet>("set", group);
        if (!devices.empty())
        {
            EXPECT_TRUE(set->SetPropertyText("", "Supported devices", devices));
        }
        return set;
    }
    static void SetInt(CBuildSettings& object, int32_t type, const char* name, int32_t value)
    {
        ASSERT_TRUE(object.SetIntProperty(GetAtlasTypeName(type), name, value)) << name;
    }
};

TEST_F(TextureSettingsTest, MaxSizeBecomesThePowerOfTwoNearestInTheLogarithmOnLoad)
{
    struct SCase
    {
        int32_t m_Stored;
        int32_t m_Loaded;
    };
    const SCase cases[] = {{1500, 2048}, {1448, 1024}, {1449, 2048}, {1000, 1024}, {1024, 1024},
                           {0, 0},       {3, 4},       {1, 1},       {-3, -3},     {INT_MAX, 1 << 30}};
    test::ScopedLogCapture log;
    for (const SCase& test : cases)
    {
        auto set = Create<CBuildSettings_ResourcesSet>("set");
        ASSERT_TRUE(set->SetPropertyText("Best Quality", "Max Size", std::to_string(test.m_Stored)));
        set->OnLoad();
        EXPECT_EQ(set->GetAtlasFormat(AT_BEST_QUALITY).m_MaxSize, test.m_Loaded) << test.m_Stored;
        EXPECT_EQ(set->GetAtlasFormat(AT_COMPRESSED).m_MaxSize, 1024);
        m_Hierarchy->RemoveObject(set);
    }
    // A negative size is left for the developer to see, with a warning.
    size_t warnings = 0;
    for (const test::LogEntry& entry : log.Entries())
        warnings += entry.letter == 'w' && entry.message == "Max Size -3 of Best Quality in set is negative";
    EXPECT_EQ(warnings, 1u);
}

TEST_F(TextureSettingsTest, ItemSlotScaleIsTakenFromTheItemsDpiFactorOnce)
{
    auto set = Create<CBuildSettings_ResourcesSet>("set");
    ASSERT_TRUE(set->SetPropertyText("Items", "Textures DPI factor", "1.5"));
    set->OnLoad();
    EXPECT_FLOAT_EQ(set->GetItemSlotScale(), 1.5f);
    ASSERT_TRUE(set->SetPropertyText("Items", "Textures DPI factor", "3"));
    set->OnLoad();
    EXPECT_FLOAT_EQ(set->GetItemSlotScale(), 1.5f);

    // An edit of the scale keeps it from being taken.
    auto edited = Create<CBuildSettings_ResourcesSet>("edited");
    ASSERT_TRUE(edited->SetPropertyText("Items", "Textures DPI factor", "2"));
    const std::shared_ptr<CClassField> scale =
        edited->GetTypeInfoRaw()->FindMemberByName("Items", "Item Slot Scale");
    ASSERT_TRUE(scale);
    edited->OnPropertyChange(*scale);
    edited->OnLoad();
    EXPECT_FLOAT_EQ(edited->GetItemSlotScale(), 1.0f);
}

TEST_F(TextureSettingsTest, AnOutOfRangeQualityEditResetsEveryOutOfRangeQuality)
{
    auto set = Create<CBuildSettings_ResourcesSet>("set");
    ASSERT_TRUE(set->SetPropertyText("Optimize For Size", "Texture quality", "101"));
    ASSERT_TRUE(set->SetPropertyText("Best Quality", "Texture quality", "-4"));
    SetInt(*set, AT_COMPRESSED, "Texture quality", 0);
    EXPECT_EQ(set->GetAtlasFormat(AT_COMPRESSED).m_Quality, 95);
    EXPECT_EQ(set->GetAtlasFormat(AT_OPTIMIZE_FOR_SIZE).m_Quality, 95);
    EXPECT_EQ(set->GetAtlasFormat(AT_BEST_QUALITY).m_Quality, 95);
    SetInt(*set, AT_COMPRESSED, "Texture quality", 40);
    EXPECT_EQ(set->GetAtlasFormat(AT_COMPRESSED).m_Quality, 40);
}

TEST_F(TextureSettingsTest, QualityIsAvailableOnlyForJpgAtlases)
{
    auto set = Create<CBuildSettings_ResourcesSet>("set");
    SetInt(*set, AT_BEST_QUALITY, "Container Format", TCF_JPG);
    EXPECT_TRUE(set->IsPropertyDisabled("Best Quality", "Texture quality"));
    EXPECT_TRUE(set->IsPropertyDisabled("Compressed", "Texture quality"));
    SetInt(*set, AT_BEST_QUALITY, "Texture Format", TF_JPG);
    EXPECT_FALSE(set->IsPropertyDisabled("Best Quality", "Texture quality"));
    EXPECT_TRUE(set->IsPropertyDisabled("Compressed", "Texture quality"));
    EXPECT_EQ(set->GetAtlasFormat(AT_BEST_QUALITY).m_Quality, 95); // availability changes no value
}

TEST_F(TextureSettingsTest, AlphaDownscalesAreAvailableForEtcAndJpgAlphaAtlases)
{
    const char* alpha = GetAtlasTypeName(AT_OPTIMIZE_FOR_SIZE_ALPHA);
    auto set = Create<CBuildSettings_ResourcesSet>("set");
    EXPECT_TRUE(set->IsPropertyDisabled(alpha, "Color Downscale"));
    EXPECT_TRUE(set->IsPropertyDisabled(alpha, "Alpha Downscale"));
    struct SCase
    {
        int32_t m_Container;
        int32_t m_Format;
        bool m_Available;
    };
    const SCase cases[] = {{TCF_PKM, TF_ETC1, true},
                           {TCF_PKM, TF_JPG, false},
                           {TCF_JPG, TF_JPG, true},
                           {TCF_DDS, TF_DXT5, false}};
    for (const SCase& test : cases)
    {
        SetInt(*set, AT_OPTIMIZE_FOR_SIZE_ALPHA, "Container Format", test.m_Container);
        SetInt(*set, AT_OPTIMIZE_FOR_SIZE_ALPHA, "Texture Format", test.m_Format);
        EXPECT_EQ(set->IsPropertyDisabled(alpha, "Color Downscale"), !test.m_Available) << test.m_Container;
        EXPECT_EQ(set->IsPropertyDisabled(alpha, "Alpha Downscale"), !test.m_Available) << test.m_Container;
    }
    // Another atlas type's formats do not decide it.
    SetInt(*set, AT_COMPRESSED, "Container Format", TCF_PKM);
    SetInt(*set, AT_COMPRESSED, "Texture Format", TF_ETC1);
    EXPECT_TRUE(set->IsPropertyDisabled(alpha, "Color Downscale"));
}

TEST_F(TextureSettingsTest, AndroidSetsGetEtcAtlasesAndRgbaForBestQuality)
{
    for (int32_t platform : {BP_ANDROID, BP_ANDROID_TV})
    {
        auto set = MakeSet(platform);
        set->ApplyPlatformDefaults();
        for (int32_t type = 0; type < AT_COUNT; ++type)
        {
            const SAtlasFormat& format = set->GetAtlasFormat(type);
            const bool best = type == AT_BEST_QUALITY;
            EXPECT_EQ(format.m_ContainerFormat, best ? TCF_PVR : TCF_PKM) << type;
            EXPECT_EQ(format.m_TextureFormat, best ? TF_OGL8888 : TF_ETC1) << type;
            EXPECT_EQ(format.m_FrameSize, best ? 1 : 4) << type;
            EXPECT_EQ(format.m_MaxSize, 1024);
            EXPECT_EQ(format.m_Quality, 95);
            EXPECT_EQ(format.m_ColorDownscale, 1);
            EXPECT_EQ(format.m_AlphaDownscale, 2);
        }
        m_Hierarchy->RemoveObject(set->GetParent());
    }
}

TEST_F(TextureSettingsTest, ConfiguredDevicePresetDecidesTheAtlasFormats)
{
    BuildSettingsServices().m_DevicePresets = {
        test::Preset("pc", BP_WINDOWS,
                     {{"Atlas.Configured", "1"},
                      {"Atlas.Category.1.Configuration.Type", "JPG"},
                      {"Atlas.Category.1.Configuration.Format", "JPG"},
                      {"Atlas.Category.1.Configuration.MaxSize", "2048"},
                      {"Atlas.Category.1.Configuration.FrameSize", "2"},
                      {"Atlas.Category.1.Configuration.Dithering", "true"},
                      {"Atlas.Category.1.Configuration.SquareOnly", "1"},
                      {"Atlas.Category.3.Configuration.Type", "pvr"},
                      {"Atlas.Category.3.Configuration.MaxSize", "big"},
                      {"Atlas.Category.4.Configuration.Format", "OGL8888"}})};
    auto set = MakeSet(BP_WINDOWS, "pc");
    SetInt(*set, AT_COMPRESSED, "Texture quality", 70);
    set->ApplyPlatformDefaults();

    const SAtlasFormat& first = set->GetAtlasFormat(AT_COMPRESSED);
    EXPECT_EQ(first.m_ContainerFormat, TCF_JPG);
    EXPECT_EQ(first.m_TextureFormat, TF_JPG);
    EXPECT_EQ(first.m_MaxSize, 2048);
    EXPECT_EQ(first.m_FrameSize, 2);
    EXPECT_TRUE(first.m_Dithering);
    EXPECT_TRUE(first.m_SquareOnly);
    EXPECT_EQ(first.m_Quality, 70);
    // Names are compared whole; absent or unreadable values take the defaults.
    const SAtlasFormat& third = set->GetAtlasFormat(AT_OPTIMIZE_FOR_SIZE_GRADIENTS);
    EXPECT_EQ(third.m_ContainerFormat, TCF_UNKNOWN);
    EXPECT_EQ(third.m_TextureFormat, TF_UNKNOWN);
    EXPECT_EQ(third.m_MaxSize, 1024);
    EXPECT_EQ(third.m_FrameSize, 1);
    EXPECT_FALSE(third.m_Dithering);
    EXPECT_EQ(set->GetAtlasFormat(AT_BEST_QUALITY).m_TextureFormat, TF_OGL8888);
    // The alpha atlases copy the first type whole.
    const SAtlasFormat& alpha = set->GetAtlasFormat(AT_OPTIMIZE_FOR_SIZE_ALPHA);
    EXPECT_EQ(alpha.m_ContainerFormat, TCF_JPG);
    EXPECT_EQ(alpha.m_MaxSize, 2048);
    EXPECT_EQ(alpha.m_Quality, 70);
    EXPECT_FALSE(set->IsPropertyDisabled(GetAtlasTypeName(AT_COMPRESSED), "Texture quality"));
}

TEST_F(TextureSettingsTest, WithoutAConfiguredPresetEveryAtlasIsDdsWithDxt5)
{
    BuildSettingsServices().m_DevicePresets = {
        test::Preset("windows", BP_WINDOWS,
                     {{"Atlas.Configured", "1"}, {"Atlas.Category.1.Configuration.Type", "PVR"}}),
        test::Preset("plain", BP_WINDOWS)};
    for (const char* devices : {"gone|windows", "plain"})
    {
        auto set = MakeSet(BP_WINDOWS, devices);
        SetInt(*set, AT_BEST_QUALITY, "Container Format", TCF_JPG);
        set->ApplyPlatformDefaults();
        for (int32_t type = 0; type < AT_COUNT; ++type)
        {
            EXPECT_EQ(set->GetAtlasFormat(type).m_ContainerFormat, TCF_DDS) << devices << type;
            EXPECT_EQ(set->GetAtlasFormat(type).m_TextureFormat, TF_DXT5) << devices << type;
        }
        m_Hierarchy->RemoveObject(set->GetParent());
    }
    // No devices at all: the "windows" preset serves.
    auto set = MakeSet(BP_LINUX);
    set->ApplyPlatformDefaults();
    EXPECT_EQ(set->GetAtlasFormat(AT_COMPRESSED).m_ContainerFormat, TCF_PVR);
}

TEST_F(TextureSettingsTest, IosSetsZoomFurtherIntoHiddenObjectScenes)
{
    auto set = MakeSet(BP_IOS);
    ASSERT_TRUE(set->SetPropertyText("Items", "Item Slot Scale", "4"));
    set->ApplyPlatformDefaults();
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(ST_HO), 2.0f);
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(ST_LOCATION), 1.0f);
    EXPECT_FLOAT_EQ(set->GetItemSlotScale(), 1.0f);
    ASSERT_TRUE(set->SetPropertyText("HO", "Max Zoom Factor", "3.5"));
    EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(ST_HO), 3.5f);
    for (int32_t outside : {int32_t(ST_COUNT), -1, INT_MAX})
        EXPECT_FLOAT_EQ(set->GetMaxZoomFactor(outside), 1.0f) << outside;

    auto apple = MakeSet(BP_APPLE_TV);
    apple->ApplyPlatformDefaults();
    EXPECT_FLOAT_EQ(apple->GetMaxZoomFactor(ST_HO), 1.0f);
}

TEST_F(TextureSettingsTest, FormatNamesAreLookedUpWhole)
{
    EXPECT_EQ(FindContainerFormat("PKM"), TCF_PKM);
    EXPECT_EQ(FindContainerFormat("PK"), TCF_UNKNOWN);
    EXPECT_EQ(FindContainerFormat(""), TCF_UNKNOWN);
    EXPECT_EQ(FindTextureFormat("OGLPVRTC2"), TF_OGLPVRTC2);
    EXPECT_EQ(FindTextureFormat("OGLPVRTC"), TF_UNKNOWN);
    EXPECT_STREQ(GetAtlasTypeName(5), "Unknown");
    EXPECT_STREQ(GetSceneTypeName(11), "Unspecified");
    EXPECT_STREQ(GetSceneTypeName(ST_ITEMS), "Items");
}
} // namespace
} // namespace ox
