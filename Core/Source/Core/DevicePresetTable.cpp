#include "Core/DeviceTypeInfo.h"

#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

namespace ox
{
namespace
{
constexpr const char* kParseModesName = "ox::ParseDisplayModes";

struct SDevicePresetRow
{
    int32_t id;
    const char* name;
    const char* displayName;
    int32_t platform;
    const char* modes;
    const char* properties;
};

// The per-scene-type factor families, in the scene types' order.
#define OX_SCENE_FACTORS(family, location, ho, cutscene, minigame, diary, zoom, mainmenu, dialog)            \
    family ".SceneType(Location) = " location "; " family ".SceneType(HO) = " ho "; " family                 \
           ".SceneType(Cutscene) = " cutscene "; " family ".SceneType(Minigame) = " minigame "; " family     \
           ".SceneType(Diary) = " diary "; " family ".SceneType(Zoom) = " zoom "; " family                   \
           ".SceneType(Mainmenu) = " mainmenu "; " family ".SceneType(Dialog) = " dialog "; "
#define OX_FACTORS_ONE                                                                                       \
    OX_SCENE_FACTORS("AtlasDownscaleFactor", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0")         \
    OX_SCENE_FACTORS("MaxZoomFactor", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0")
#define OX_ZOOM_TWO OX_SCENE_FACTORS("MaxZoomFactor", "2.0", "2.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0")
#define OX_FACTORS_SMALL                                                                                     \
    OX_SCENE_FACTORS("AtlasDownscaleFactor", "0.63", "0.63", "0.42", "0.63", "0.5", "0.5", "0.42", "0.63")   \
    OX_ZOOM_TWO
#define OX_FACTORS_RETINA                                                                                    \
    OX_SCENE_FACTORS("AtlasDownscaleFactor", "1.0", "1.0", "0.84", "1.0", "0.84", "1.0", "0.84", "1.0")      \
    OX_ZOOM_TWO

#define OX_DESKTOP_MODES "1024x768:1, 1280x768:1, 1366x768:1"
#define OX_DESKTOP                                                                                           \
    OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml,text_CreditsMiddleware.xml; DPI = 96.0"
#define OX_DESKTOP_HD(sd)                                                                                    \
    OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml; DPI = 96.0; HD = 1; SDDevice = " sd
#define OX_IOS_DICTIONARIES "Dictionaries = text.xml,text_ios.xml; "
#define OX_TV_HD OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml; DPI = 200.0; HD = 1"

// The compiled-in presets, in table order. Ids are fixed, names are the keys
// by which presets are chosen.
constexpr SDevicePresetRow kRows[] = {
    {1, "windows", "Windows", 0, OX_DESKTOP_MODES, OX_DESKTOP},
    {2, "macosx", "Mac OS X", 1, OX_DESKTOP_MODES, OX_DESKTOP},
    {3, "iphone", "iPhone", 2, "480x320:1",
     "LowResourcesResolution = 480:320; " OX_FACTORS_SMALL "DragOffset = -40:-50; " OX_IOS_DICTIONARIES
     "DPI = 163.0; MaxVideoSize = 512:512"},
    {4, "iphone4", "iPhone4", 2, "480x320:2",
     OX_FACTORS_RETINA "DragOffset = -80:-100; " OX_IOS_DICTIONARIES "DPI = 326.0; MaxVideoSize = 512:512"},
    {5, "iphone4s", "iPhone4S", 2, "480x320:2",
     OX_FACTORS_RETINA "DragOffset = -80:-100; " OX_IOS_DICTIONARIES "DPI = 326.0; MaxVideoSize = 512:512"},
    {6, "iphone5", "iPhone5", 2, "568x320:2",
     OX_FACTORS_RETINA "DragOffset = -80:-100; " OX_IOS_DICTIONARIES "DPI = 326.0; MaxVideoSize = 1024:1024"},
    {7, "ipad", "iPad", 2, "1024x768:1",
     "LowResourcesResolution = 1024:768; " OX_FACTORS_SMALL "DragOffset = -40:-50; " OX_IOS_DICTIONARIES
     "DPI = 132.0; MaxVideoSize = 1024:1024"},
    {8, "ipad2", "iPad2", 2, "1024x768:1",
     OX_ZOOM_TWO "DragOffset = -40:-50; " OX_IOS_DICTIONARIES "DPI = 132.0; MaxVideoSize = 1024:1024"},
    {9, "ipad3", "iPad3", 2, "1024x768:2",
     OX_ZOOM_TWO "DragOffset = -80:-100; " OX_IOS_DICTIONARIES "DPI = 264.0; MaxVideoSize = 1024:1024"},
    {14, "metro", "Metro", 4, "1366x768:1",
     "DragOffset = -35:-35; Dictionaries = text.xml,text_metro.xml; DPI = 135.0; MaxVideoSize = 1024:1024"},
    {15, "Android_ETC_320p_Smartphone", "Android_ETC_320p_Smartphone", 3, "480x320:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 181.0; MaxVideoSize = 512:512"},
    {16, "Android_ETC_480p_Smartphone", "Android_ETC_480p_Smartphone", 3, "800x480:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 233.0; MaxVideoSize = 512:512"},
    {17, "Android_ETC_720p_Smartphone", "Android_ETC_720p_Smartphone", 3, "1280x720:1",
     "DragOffset = -60:-60; " OX_IOS_DICTIONARIES "DPI = 306.0; MaxVideoSize = 1024:1024"},
    {18, "Android_PVR_320p_Smartphone", "Android_PVR_320p_Smartphone", 3, "480x320:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 181.0; MaxVideoSize = 512:512"},
    {19, "Android_PVR_480p_Smartphone", "Android_PVR_480p_Smartphone", 3, "800x480:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 233.0; MaxVideoSize = 512:512"},
    {20, "Android_PVR_720p_Smartphone", "Android_PVR_720p_Smartphone", 3, "1280x720:1",
     "DragOffset = -60:-60; " OX_IOS_DICTIONARIES "DPI = 306.0; MaxVideoSize = 1024:1024"},
    {21, "Android_DDS_320p_Smartphone", "Android_DDS_320p_Smartphone", 3, "480x320:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 181.0; MaxVideoSize = 512:512"},
    {22, "Android_DDS_480p_Smartphone", "Android_DDS_480p_Smartphone", 3, "800x480:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 233.0; MaxVideoSize = 512:512"},
    {23, "Android_DDS_720p_Smartphone", "Android_DDS_720p_Smartphone", 3, "1280x720:1",
     "DragOffset = -60:-60; " OX_IOS_DICTIONARIES "DPI = 306.0; MaxVideoSize = 1024:1024"},
    {24, "Android_ETC_480p_Tablet", "Android_ETC_480p_Tablet", 3, "800x480:1",
     "DragOffset = -30:-30; " OX_IOS_DICTIONARIES "DPI = 160.0; MaxVideoSize = 512:512"},
    {25, "Android_ETC_720p_Tablet", "Android_ETC_720p_Tablet", 3, "1280x800:1",
     "DragOffset = -30:-30; " OX_IOS_DICTIONARIES "DPI = 160.0; MaxVideoSize = 1024:1024"},
    {26, "Android_PVR_480p_Tablet", "Android_PVR_480p_Tablet", 3, "800x480:1",
     "DragOffset = -30:-30; " OX_IOS_DICTIONARIES "DPI = 160.0; MaxVideoSize = 512:512"},
    {27, "Android_PVR_720p_Tablet", "Android_PVR_720p_Tablet", 3, "1280x800:1",
     "DragOffset = -30:-30; " OX_IOS_DICTIONARIES "DPI = 160.0; MaxVideoSize = 1024:1024"},
    {28, "Android_DDS_480p_Tablet", "Android_DDS_480p_Tablet", 3, "800x480:1",
     "DragOffset = -30:-30; " OX_IOS_DICTIONARIES "DPI = 160.0; MaxVideoSize = 512:512"},
    {29, "Android_DDS_720p_Tablet", "Android_DDS_720p_Tablet", 3, "1280x800:1",
     "DragOffset = -30:-30; " OX_IOS_DICTIONARIES "DPI = 160.0; MaxVideoSize = 1024:1024"},
    {37, "phone8_480p", "Windows Phone 8 480p", 5, "800x480:1",
     "DragOffset = -40:-40; Dictionaries = text.xml,text_metro.xml; DPI = 217.0; MaxVideoSize = 512:512"},
    {38, "phone8_720p", "Windows Phone 8 720p", 5, "1280x720:1",
     "DragOffset = -60:-60; Dictionaries = text.xml,text_metro.xml; DPI = 306.0; MaxVideoSize = 1024:1024"},
    {39, "blackberry_playbook", "BlackBerry PlayBook", 6, "1024x600:1",
     "DragOffset = -30:-30; " OX_IOS_DICTIONARIES "DPI = 170.0; MaxVideoSize = 1024:1024"},
    {40, "windows_900p", "Windows 900p", 0, OX_DESKTOP_MODES, OX_DESKTOP_HD("windows")},
    {41, "windows_1080p", "Windows 1080p", 0, OX_DESKTOP_MODES, OX_DESKTOP_HD("windows")},
    {42, "macosx_900p", "Mac OS X 900p", 1, OX_DESKTOP_MODES, OX_DESKTOP_HD("macosx")},
    {43, "macosx_1080p", "Mac OS X 1080p", 1, OX_DESKTOP_MODES, OX_DESKTOP_HD("macosx")},
    {44, "blackberry_z10", "BlackBerry Z10", 6, "1280x768:1",
     "DragOffset = -60:-60; " OX_IOS_DICTIONARIES "DPI = 356.0; MaxVideoSize = 1024:1024"},
    {45, "blackberry_q10", "BlackBerry Q10", 6, "720x720:1",
     "DragOffset = -50:-50; " OX_IOS_DICTIONARIES "DPI = 330.0; MaxVideoSize = 512:512"},
    {46, "Tizen_ETC_720p_Smartphone", "Tizen_ETC_720p_Smartphone", 7, "1280x720:1",
     "DragOffset = -60:-60; " OX_IOS_DICTIONARIES "DPI = 306.0; MaxVideoSize = 1024:1024"},
    {47, "linux", "Linux", 8, OX_DESKTOP_MODES, OX_DESKTOP},
    {48, "linux_900p", "Linux 900p", 8, OX_DESKTOP_MODES, OX_DESKTOP_HD("linux")},
    {49, "linux_1080p", "Linux 1080p", 8, OX_DESKTOP_MODES, OX_DESKTOP_HD("linux")},
    {50, "Android_ETC_1080p_Tablet", "Android_ETC_1080p_Tablet", 3, "1920x1200:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 224.0; MaxVideoSize = 1024:1024; HD = 1; "
     "SDDevice = Android_ETC_720p_Tablet"},
    {51, "Android_PVR_1080p_Tablet", "Android_PVR_1080p_Tablet", 3, "1920x1200:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 224.0; MaxVideoSize = 1024:1024; HD = 1; "
     "SDDevice = Android_PVR_720p_Tablet"},
    {52, "Android_DDS_1080p_Tablet", "Android_DDS_1080p_Tablet", 3, "1920x1200:1",
     "DragOffset = -40:-40; " OX_IOS_DICTIONARIES "DPI = 224.0; MaxVideoSize = 1024:1024; HD = 1; "
     "SDDevice = Android_DDS_720p_Tablet"},
    {53, "durango_1080p", "Durango 1080p", 9, "1920x1080:1",
     OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml,text_durango.xml; DPI = 96.0; HD = 1"},
    {54, "iphone6", "iPhone6", 2, "667x375:2",
     OX_FACTORS_RETINA "DragOffset = -80:-100; " OX_IOS_DICTIONARIES "DPI = 326.0; MaxVideoSize = 1024:1024"},
    {55, "iphone6+", "iPhone6+", 2, "736x414:3",
     OX_FACTORS_RETINA "DragOffset = -90:-110; " OX_IOS_DICTIONARIES
                       "DPI = 401.0; MaxVideoSize = 1024:1024; HD = 1"},
    {56, "metro_1080p", "Metro 1080p", 4, "1920x1080:1",
     "DragOffset = -35:-35; Dictionaries = text.xml,text_metro.xml; DPI = 141.0; MaxVideoSize = 1024:1024; "
     "HD = 1; "
     "SDDevice = metro"},
    {57, "android_tv_720p", "Android TV 720p", 11, "1280x720:1",
     OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml; DPI = 200.0"},
    {58, "android_tv_1080p", "Android TV 1080p", 11, "1920x1080:1", OX_TV_HD "; SDDevice = android_tv_720p"},
    {59, "android_tv_2160p", "Android TV 4K (2160p)", 11, "3840x2160:1, 4096x2160:1", OX_TV_HD},
    {60, "apple_tv_720p", "Apple TV 720p", 10, "1280x720:1",
     OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml,text_ios.xml; DPI = 200.0"},
    {61, "apple_tv_1080p", "Apple TV 1080p", 10, "1920x1080:1",
     OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml,text_ios.xml; DPI = 200.0; HD = 1; "
                    "SDDevice = apple_tv_720p"},
    {62, "ipad_pro", "iPad Pro", 2, "1366x1024:2",
     OX_ZOOM_TWO "DragOffset = -80:-100; " OX_IOS_DICTIONARIES
                 "DPI = 264.0; MaxVideoSize = 1024:1024; HD = 1"},
    {63, "orbis_1080p", "Orbis 1080p", 12, "1920x1080:1",
     OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml,text_orbis.xml; DPI = 96.0; HD = 1"},
    {64, "uwp_desktop", "UWP Desktop", 13, "1366x768:1",
     "DragOffset = -35:-35; Dictionaries = text.xml,text_ios.xml,text_metro.xml; DPI = 135.0; "
     "MaxVideoSize = 1024:1024"},
    {65, "uwp_desktop_1080p", "UWP Desktop 1080p", 13, "1920x1080:1",
     "DragOffset = -35:-35; Dictionaries = text.xml,text_ios.xml,text_metro.xml; DPI = 149.0; "
     "MaxVideoSize = 1024:1024; HD = 1; SDDevice = uwp_desktop; Optional = true"},
    {66, "uwp_mobile_480p", "UWP Mobile 480p", 13, "800x480:1",
     "DragOffset = -40:-40; Dictionaries = text.xml,text_ios.xml,text_metro.xml; DPI = 217.0; "
     "MaxVideoSize = 512:512"},
    {67, "uwp_mobile_768p", "UWP Mobile 768p", 13, "1280x768:1",
     "DragOffset = -60:-60; Dictionaries = text.xml,text_ios.xml,text_metro.xml; DPI = 332.0; "
     "MaxVideoSize = 1024:1024"},
    {68, "uwp_mobile_1080p", "UWP Mobile 1080p", 13, "1920x1080:1",
     "DragOffset = -60:-60; Dictionaries = text.xml,text_ios.xml,text_metro.xml; DPI = 441.0; "
     "MaxVideoSize = 1024:1024; HD = 1; SDDevice = uwp_mobile_768p; Optional = true"},
    {69, "orbis_2160p", "Orbis 4K (2160p)", 12, "3840x2160:1",
     OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml,text_orbis.xml; DPI = 96.0; HD = 1; "
                    "SDDevice = orbis_1080p"},
    {70, "durango_2160p", "Durango 4K (2160p)", 9, "3840x2160:1",
     OX_FACTORS_ONE "DragOffset = 0:0; Dictionaries = text.xml,text_durango.xml; DPI = 96.0; HD = 1; "
                    "SDDevice = durango_1080p"},
    {71, "iphoneX", "iPhone X", 2, "812x375:3",
     OX_FACTORS_RETINA "DragOffset = -90:-110; " OX_IOS_DICTIONARIES
                       "DPI = 458.0; MaxVideoSize = 1024:1024; HD = 1"},
};
static_assert(std::size(kRows) == 60);

bool ParsePositiveInt(std::string_view text, int32_t& out)
{
    return !text.empty() && Util::TryParseInt(text, out) && out > 0;
}

void ParseProperties(IDeviceTypeInfo& device, std::string_view text)
{
    std::vector<std::string> pieces;
    Util::Split(Util::Trim(text), pieces, ";", true, true);
    for (const std::string& piece : pieces)
    {
        std::vector<std::string> keyValue;
        Util::Split(piece, keyValue, "=", true, true);
        OX_ASSERT(keyValue.size() == 2);
        if (keyValue.size() == 2)
            device.SetProperty(keyValue[0].c_str(), keyValue[1].c_str());
    }
}
} // namespace

void CDeviceTypeInfo::Init(int32_t id, std::string name, std::string displayName,
                           std::vector<SDisplayMode> modes, int32_t platform)
{
    m_Id = id;
    m_Name = std::move(name);
    m_DisplayName = std::move(displayName);
    m_DisplayModes = std::move(modes);
    m_Platform = platform;
}

void CDeviceTypeInfo::SetProperty(const char* key, const char* value)
{
    if (key == nullptr)
        return;
    m_Properties.insert_or_assign(key, value != nullptr ? value : "");
}

const char* CDeviceTypeInfo::GetProperty(const char* key) const
{
    if (key == nullptr)
        return nullptr;
    const auto found = m_Properties.find(std::string_view(key));
    return found != m_Properties.end() ? found->second.c_str() : nullptr;
}

void ParseDisplayModes(std::string_view text, std::vector<SDisplayMode>& modes)
{
    modes.clear();
    std::vector<std::string> pieces;
    Util::Split(text, pieces, ",", true, false);
    for (const std::string& piece : pieces)
    {
        const size_t x = piece.find('x');
        const size_t colon = piece.find(':');
        if (x == std::string::npos || colon == std::string::npos)
        {
            OX_LOG_ERROR(kParseModesName, 0,
                         "Failed to parse display modeStr \"%s\". '%c' separator is missing.", piece.c_str(),
                         x == std::string::npos ? 'x' : ':');
            continue;
        }
        SDisplayMode mode;
        const std::string_view view(piece);
        const char* failed = nullptr;
        if (x > colon || !ParsePositiveInt(view.substr(0, x), mode.m_Width))
            failed = "Width";
        else if (!ParsePositiveInt(view.substr(x + 1, colon - x - 1), mode.m_Height))
            failed = "Height";
        else if (view.size() == colon + 1 || !Util::TryParseFloat(view.substr(colon + 1), mode.m_Scale) ||
                 !(mode.m_Scale > 0.0f))
            failed = "DPI";
        if (failed != nullptr)
        {
            OX_LOG_ERROR(kParseModesName, 0,
                         "Failed to parse display modeStr \"%s\". %s is not proper positive value.",
                         piece.c_str(), failed);
            continue;
        }
        modes.push_back(mode);
    }
}

const std::vector<std::shared_ptr<IDeviceTypeInfo>>& GetStaticDeviceTypeInfoList()
{
    static const std::vector<std::shared_ptr<IDeviceTypeInfo>> list = []
    {
        std::vector<std::shared_ptr<IDeviceTypeInfo>> made;
        made.reserve(std::size(kRows));
        for (const SDevicePresetRow& row : kRows)
        {
            std::vector<SDisplayMode> modes;
            ParseDisplayModes(row.modes, modes);
            auto device = std::make_shared<CDeviceTypeInfo>();
            device->Init(row.id, row.name, row.displayName, std::move(modes), row.platform);
            ParseProperties(*device, row.properties);
            made.push_back(std::move(device));
        }
        return made;
    }();
    return list;
}

bool IsDesktopPlatformCode(int32_t code)
{
    return code == PLATFORM_WINDOWS || code == PLATFORM_MACOSX;
}

bool IsMobilePlatformCode(int32_t code)
{
    return (code >= PLATFORM_IOS && code <= PLATFORM_TIZEN) || code == PLATFORM_UWP;
}

bool IsConsolePlatformCode(int32_t code)
{
    return code == PLATFORM_DURANGO || code == PLATFORM_ORBIS;
}

bool IsTVPlatformCode(int32_t code)
{
    return code == PLATFORM_APPLE_TV || code == PLATFORM_ANDROID_TV;
}

bool IsAndroidPlatformCode(int32_t code)
{
    return code == PLATFORM_ANDROID || code == PLATFORM_ANDROID_TV;
}
} // namespace ox
