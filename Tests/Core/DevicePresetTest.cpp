#include "Core/DeviceTypeInfo.h"
#include "Core/PortingManager.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <set>

using namespace ox;

TEST(DevicePresets, TheCompiledTable)
{
    test::ScopedLogCapture log;
    const auto& list = GetStaticDeviceTypeInfoList();
    ASSERT_EQ(list.size(), 60u);
    EXPECT_TRUE(log.Entries().empty()); // every mode and property of the table is valid
    std::set<int32_t> ids;
    std::set<std::string> names;
    for (const auto& device : list)
    {
        ids.insert(device->GetId());
        names.insert(device->GetName());
        EXPECT_FALSE(device->GetDisplayModes().empty()) << device->GetName();
        EXPECT_NE(device->GetProperty("DPI"), nullptr) << device->GetName();
        // A property text ending in ';' (one row has it) adds no empty property.
        for (const auto& [key, value] : device->GetProperties())
            EXPECT_FALSE(key.empty()) << device->GetName();
    }
    EXPECT_EQ(ids.size(), 60u);
    EXPECT_EQ(names.size(), 60u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 71);

    CPortingManager manager(nullptr, nullptr);
    EXPECT_FALSE(manager.FindDeviceByName("Windows")); // the display name, not the name
    EXPECT_FALSE(manager.FindDeviceByName(nullptr));
    const auto windows = manager.FindDeviceByName("windows");
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->GetId(), 1);
    EXPECT_EQ(windows->GetDisplayName(), "Windows");
    EXPECT_STREQ(windows->GetProperty("AtlasDownscaleFactor.SceneType(Dialog)"), "1.0");
    EXPECT_STREQ(windows->GetProperty("Dictionaries"), "text.xml,text_CreditsMiddleware.xml");
    EXPECT_EQ(windows->GetProperty("HD"), nullptr);
    EXPECT_EQ(windows->GetProperty(nullptr), nullptr);
    const auto iphone = manager.FindDeviceById(3);
    ASSERT_TRUE(iphone);
    EXPECT_STREQ(iphone->GetProperty("AtlasDownscaleFactor.SceneType(Mainmenu)"), "0.42");
    EXPECT_STREQ(iphone->GetProperty("LowResourcesResolution"), "480:320");
    const auto hd = manager.FindDeviceByName("windows_1080p");
    ASSERT_TRUE(hd);
    EXPECT_STREQ(hd->GetProperty("SDDevice"), "windows");
    EXPECT_STREQ(hd->GetProperty("HD"), "1");
    EXPECT_EQ(manager.FindDeviceById(59)->GetDisplayModes().size(), 2u);
    EXPECT_EQ(manager.FindDeviceByName("linux")->GetPlatform(), PLATFORM_LINUX);
    EXPECT_FALSE(manager.FindDeviceById(10));
    EXPECT_EQ(manager.GetAllDevices().size(), 60u);
}

TEST(DevicePresets, DisplayModes)
{
    test::ScopedLogCapture log;
    std::vector<SDisplayMode> modes = {{1, 1, 1}};
    ParseDisplayModes(" 480x320:2 , 1024x768, 0x5:1, 5x-1:1, 5x5:0, 5x5:, x5:1, 800x600:1.5", modes);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].m_Width, 480);
    EXPECT_EQ(modes[0].m_Height, 320);
    EXPECT_EQ(modes[0].m_Scale, 2.0f);
    EXPECT_EQ(modes[1].m_Scale, 1.5f);
    EXPECT_EQ(log.Count("Failed to parse display modeStr \"1024x768\". ':' separator is missing."), 1u);
    EXPECT_EQ(log.Count("Failed to parse display modeStr \"0x5:1\". Width is not proper positive value."),
              1u);
    EXPECT_EQ(log.Count("Failed to parse display modeStr \"x5:1\". Width is not proper positive value."), 1u);
    EXPECT_EQ(log.Count("Failed to parse display modeStr \"5x-1:1\". Height is not proper positive value."),
              1u);
    EXPECT_EQ(log.Count("Failed to parse display modeStr \"5x5:0\". DPI is not proper positive value."), 1u);
    EXPECT_EQ(log.Count("Failed to parse display modeStr \"5x5:\". DPI is not proper positive value."), 1u);
}

TEST(DevicePresets, PlatformKinds)
{
    struct Case
    {
        int32_t code;
        bool desktop, mobile, console, tv, android;
    };
    const Case cases[] = {
        {-1, false, false, false, false, false}, {0, true, false, false, false, false},
        {1, true, false, false, false, false},   {2, false, true, false, false, false},
        {3, false, true, false, false, true},    {7, false, true, false, false, false},
        {8, false, false, false, false, false},  {9, false, false, true, false, false},
        {10, false, false, false, true, false},  {11, false, false, false, true, true},
        {12, false, false, true, false, false},  {13, false, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsDesktopPlatformCode(c.code), c.desktop) << c.code;
        EXPECT_EQ(IsMobilePlatformCode(c.code), c.mobile) << c.code;
        EXPECT_EQ(IsConsolePlatformCode(c.code), c.console) << c.code;
        EXPECT_EQ(IsTVPlatformCode(c.code), c.tv) << c.code;
        EXPECT_EQ(IsAndroidPlatformCode(c.code), c.android) << c.code;
    }
}

TEST(PortingManager, CurrentPresetQuestions)
{
    std::shared_ptr<IDeviceTypeInfo> current;
    bool leftHanded = false;
    CPortingManager manager([&current] { return current; }, [&leftHanded] { return leftHanded; });
    EXPECT_EQ(manager.GetDragOffset(), (vec2{0, 0}));
    EXPECT_EQ(manager.GetDictionaries(), "");
    current = manager.FindDeviceByName("iphone");
    EXPECT_EQ(manager.GetDragOffset(), (vec2{-40, -50}));
    leftHanded = true;
    EXPECT_EQ(manager.GetDragOffset(), (vec2{40, -50}));
    EXPECT_EQ(manager.GetDictionaries(), "text.xml;text_ios.xml");
    EXPECT_TRUE(manager.IsSceneZoomAllowed());

    EXPECT_EQ(manager.FindPreferredResourceSet({"a"}), -1);
    manager.SetResourceSetNames({"hd", "sd"});
    EXPECT_EQ(manager.FindPreferredResourceSet({}), -1);
    EXPECT_EQ(manager.FindPreferredResourceSet({"x", "sd", "hd"}), 2);
    EXPECT_EQ(manager.FindPreferredResourceSet({"x", "sd"}), 1);
    EXPECT_EQ(manager.FindPreferredResourceSet({"x"}), -1);
    manager.SetText("t");
    EXPECT_EQ(manager.GetText(), "t");
    EXPECT_FALSE(manager.GetFlag());

    // A null value stores the empty text; a null key stores nothing.
    CDeviceTypeInfo device;
    device.SetProperty("K", nullptr);
    EXPECT_STREQ(device.GetProperty("K"), "");
    device.SetProperty(nullptr, "v");
}
