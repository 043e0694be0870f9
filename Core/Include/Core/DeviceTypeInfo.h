#pragma once

// Device presets: what differs between the devices the engine runs on and is
// not code (display modes, screen density, drag offset, dictionaries, atlas
// downscale and zoom factors per scene type). The presets are compiled in;
// GetStaticDeviceTypeInfoList makes them into objects once per process.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox
{
enum EPlatformCode : int32_t
{
    PLATFORM_NONE = -1, // no current preset
    PLATFORM_WINDOWS = 0,
    PLATFORM_MACOSX = 1,
    PLATFORM_IOS = 2,
    PLATFORM_ANDROID = 3,
    PLATFORM_METRO = 4,
    PLATFORM_WINDOWS_PHONE8 = 5,
    PLATFORM_BLACKBERRY = 6,
    PLATFORM_TIZEN = 7,
    PLATFORM_LINUX = 8,
    PLATFORM_DURANGO = 9,
    PLATFORM_APPLE_TV = 10,
    PLATFORM_ANDROID_TV = 11,
    PLATFORM_ORBIS = 12,
    PLATFORM_UWP = 13,
};

struct SDisplayMode
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Scale = 1.0f; // the pixel density multiple: 2 for "480x320:2"
};

class IDeviceTypeInfo
{
public:
    virtual ~IDeviceTypeInfo() = default;
    virtual int32_t GetId() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual const std::string& GetDisplayName() const = 0;
    virtual int32_t GetPlatform() const = 0;
    virtual const std::vector<SDisplayMode>& GetDisplayModes() const = 0;
    // Nothing for a null key; a null value stores "".
    virtual void SetProperty(const char* key, const char* value) = 0;
    // The value, living as long as the preset; null for a null or absent key.
    virtual const char* GetProperty(const char* key) const = 0;
    // Every "key = value" property, keys in order.
    virtual std::vector<std::pair<std::string, std::string>> GetProperties() const = 0;
};

class CDeviceTypeInfo final : public IDeviceTypeInfo
{
public:
    void Init(int32_t id, std::string name, std::string displayName, std::vector<SDisplayMode> modes,
              int32_t platform);

    int32_t GetId() const override { return m_Id; }
    const std::string& GetName() const override { return m_Name; }
    const std::string& GetDisplayName() const override { return m_DisplayName; }
    int32_t GetPlatform() const override { return m_Platform; }
    const std::vector<SDisplayMode>& GetDisplayModes() const override { return m_DisplayModes; }
    void SetProperty(const char* key, const char* value) override;
    const char* GetProperty(const char* key) const override;
    std::vector<std::pair<std::string, std::string>> GetProperties() const override
    {
        return {m_Properties.begin(), m_Properties.end()};
    }

private:
    int32_t m_Id = 0;
    std::string m_Name;
    std::string m_DisplayName;
    std::vector<SDisplayMode> m_DisplayModes;
    int32_t m_Platform = PLATFORM_NONE;
    std::map<std::string, std::string, std::less<>> m_Properties;
};

// Clears modes and appends every valid "WxH:scale" piece of the
// comma-separated text; an invalid piece is logged and skipped.
void ParseDisplayModes(std::string_view text, std::vector<SDisplayMode>& modes);

// The compiled-in presets in table order, made on the first call.
const std::vector<std::shared_ptr<IDeviceTypeInfo>>& GetStaticDeviceTypeInfoList();

// Platform kinds of a platform code. Linux is none of them; UWP is mobile.
bool IsDesktopPlatformCode(int32_t code); // 0, 1
bool IsMobilePlatformCode(int32_t code);  // 2..7, 13
bool IsConsolePlatformCode(int32_t code); // 9, 12
bool IsTVPlatformCode(int32_t code);      // 10, 11
bool IsAndroidPlatformCode(int32_t code); // 3, 11
} // namespace ox
