#pragma once

// What the application offers the engine and the kernel. The kernel reaches the
// host through the pointer registered with ox::SetHost (Platform.h).

#include "KernelNamespace.h"
#include "Platform/WindowMode.h"
#include "Utilities/MathTypes.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace OX_KERNEL_NS
{
class INetworkStatus;
class IAlertDialog;
class IWebHost;
class ILaunchScreen;
#if OX_KERNEL_PRIVATE
class IMailDialog;
#endif

class IHost
{
public:
    virtual ~IHost() = default;

    virtual void SetApplicationName(const std::string& name) = 0;
    virtual void SetGameName(const std::string& name) = 0;
    virtual void SetCompanyName(const std::string& name) = 0;
    virtual const std::string& GetApplicationName() = 0;
    virtual const std::string& GetGameName() = 0;
    virtual const std::string& GetCompanyName() = 0;
    // True when data and cache live beside the executable ("PROFILES_IN_GAME_DIR").
    virtual bool AreProfilesInGameFolder() = 0;
    // The game's main window (an SDL window on this platform), null before it exists.
    virtual void* GetWindowHandle() = 0;
    // The size of the window's drawable area in pixels (0 without a window).
    virtual int GetClientWidth() = 0;
    virtual int GetClientHeight() = 0;
    virtual void SetDataFolder(const std::string& folder) = 0;
    virtual const std::string& GetDataFolder() = 0;
    virtual void SetCacheFolder(const std::string& folder) = 0;
    virtual const std::string& GetCacheFolder() = 0;
    // Empty pointers mean "use the kernel's own implementation".
    virtual std::shared_ptr<INetworkStatus> GetNetworkStatus() = 0;
    virtual std::shared_ptr<IAlertDialog> CreateAlertDialog() = 0;
    // True when the host showed the alert itself.
    virtual bool ShowAlertDialog(std::function<void(int32_t)> callback, const std::string& title,
                                 const std::string& message, int buttonCount, const std::string* buttons) = 0;
#if OX_KERNEL_PRIVATE
    // True when the host opened the address itself; the flag is the caller's,
    // passed through for the host to interpret.
    virtual bool OpenURL(const std::string& address, bool flag) = 0;
    // The host's own answer whether a network is there, asked only when the
    // kernel has no network status object.
    virtual bool IsNetworkAvailable() = 0;
    virtual std::shared_ptr<IMailDialog> CreateMailDialog() = 0;
    // True when the host handed the mail over itself.
    virtual bool ShowMailDialog(const std::string& recipient, const std::string& subject,
                                const std::string& body) = 0;
#endif
    virtual std::string GetUniqueApplicationId() = 0;
    virtual std::string GetUniqueDeviceId() = 0;
    virtual std::string GetUniqueVendorId() = 0;
    // Asks the host to close its window: the orderly way to end the application.
    virtual void RequestClose() = 0;

    // --- The application window's services (the windowed host answers them) ---
    // The client area and the primary screen in pixels.
    virtual vec2 GetWindowSize() = 0;
    virtual vec2 GetScreenSize() = 0;
    // Appends the window modes the player may choose (0 windowed, 1 full
    // screen, 3 device window).
    virtual void GetWindowModes(std::vector<int>& modes) = 0;
    // The page shown over the window, made on first request; empty without one.
    virtual std::shared_ptr<IWebHost> GetWebHost() = 0;
    // Empty: no launch screen.
    virtual std::shared_ptr<ILaunchScreen> GetLaunchScreen() = 0;
    // The code the application ends with once its window closes.
    virtual void SetExitCode(int code) = 0;
    // Ends the process at once with the code (no close, no save).
    virtual void Exit(int code) = 0;
    // The device orientation; 12 on the desktop (neither 4 nor 8).
    virtual int GetOrientation() = 0;

    // --- Window mode, frame limits and background activities ---
    virtual EWindowMode GetWindowMode() = 0;
    // Asks for the mode; the switch runs later on the main thread. False
    // when the host cannot switch at all.
    virtual bool SetWindowMode(EWindowMode mode) = 0;
    // Frame-limit modes: 0 default, 1 30 fps, 2 60 fps, 3 unlimited. False
    // when the host refuses the mode.
    virtual bool SetFrameLimit(int mode) = 0;
    virtual int GetFrameLimit() = 0;
    // The mode that the default mode stands for on this host.
    virtual int GetDefaultFrameLimit() = 0;
    // A token that keeps the named activity going until it is ended (or
    // released); empty where the host has no such activities.
    virtual std::shared_ptr<void> BeginBackgroundActivity(const std::string& name) = 0;
    virtual void EndBackgroundActivity(std::shared_ptr<void> token) = 0;
};

namespace Util
{
std::string GetDataFolder();
}

// The stored-text part of a host, shared by the application and test hosts.
// TInterface is the host interface of the kernel instance it serves.
template <class TInterface = IHost> class BaseHost : public TInterface
{
public:
    void SetApplicationName(const std::string& name) override { m_applicationName = name; }
    void SetGameName(const std::string& name) override { m_gameName = name; }
    void SetCompanyName(const std::string& name) override { m_companyName = name; }
    const std::string& GetApplicationName() override { return m_applicationName; }
    const std::string& GetGameName() override { return m_gameName; }
    const std::string& GetCompanyName() override { return m_companyName; }
    bool AreProfilesInGameFolder() override { return false; }
    void* GetWindowHandle() override { return nullptr; }
    int GetClientWidth() override { return 0; }
    int GetClientHeight() override { return 0; }

    void SetDataFolder(const std::string& folder) override
    {
        std::lock_guard lock(m_folderMutex);
        m_dataFolder = folder;
    }

    // Computes the kernel's default on the first call (the kernel recognises
    // the nested call and answers with its default) and keeps it.
    const std::string& GetDataFolder() override
    {
        std::lock_guard lock(m_folderMutex);
        if (!m_dataFolderComputed)
        {
            std::string folder = Util::GetDataFolder();
            if (!m_dataFolderComputed)
            {
                SetDataFolder(folder);
                m_dataFolderComputed = true;
            }
        }
        return m_dataFolder;
    }

    void SetCacheFolder(const std::string& folder) override { m_cacheFolder = folder; }
    const std::string& GetCacheFolder() override { return m_cacheFolder; }
    std::shared_ptr<INetworkStatus> GetNetworkStatus() override { return {}; }
    std::shared_ptr<IAlertDialog> CreateAlertDialog() override { return {}; }
    bool ShowAlertDialog(std::function<void(int32_t)>, const std::string&, const std::string&, int,
                         const std::string*) override
    {
        return false;
    }
    std::string GetUniqueApplicationId() override { return {}; }
    std::string GetUniqueDeviceId() override { return {}; }
    std::string GetUniqueVendorId() override { return {}; }
    void RequestClose() override {}
    vec2 GetWindowSize() override
    {
        return vec2{static_cast<float>(this->GetClientWidth()), static_cast<float>(this->GetClientHeight())};
    }
    vec2 GetScreenSize() override { return GetWindowSize(); }
    void GetWindowModes(std::vector<int>&) override {}
    std::shared_ptr<IWebHost> GetWebHost() override { return {}; }
    std::shared_ptr<ILaunchScreen> GetLaunchScreen() override { return {}; }
    void SetExitCode(int) override {}
    void Exit(int code) override { std::_Exit(code); }
    int GetOrientation() override { return 12; }
    // The desktop answers: always windowed, no frame limits, no activities.
    EWindowMode GetWindowMode() override { return EWindowMode::Windowed; }
    bool SetWindowMode(EWindowMode) override { return false; }
    bool SetFrameLimit(int) override { return false; }
    int GetFrameLimit() override { return 0; }
    int GetDefaultFrameLimit() override { return 0; }
    std::shared_ptr<void> BeginBackgroundActivity(const std::string&) override { return {}; }
    void EndBackgroundActivity(std::shared_ptr<void> token) override { token.reset(); }
#if OX_KERNEL_PRIVATE
    bool OpenURL(const std::string&, bool) override
    {
        return false;
    }
    bool IsNetworkAvailable() override
    {
        return false;
    }
    std::shared_ptr<IMailDialog> CreateMailDialog() override
    {
        return {};
    }
    bool ShowMailDialog(const std::string&, const std::string&, const std::string&) override
    {
        return false;
    }
#endif

private:
    std::string m_applicationName;
    std::string m_gameName;
    std::string m_companyName;
    std::string m_dataFolder;
    std::string m_cacheFolder;
    std::recursive_mutex m_folderMutex;
    bool m_dataFolderComputed = false;
};
} // namespace OX_KERNEL_NS
