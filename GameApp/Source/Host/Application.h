#pragma once

// The application: the one SDL window, the engine's host, the main loop with
// its frame timer, activation and suspension, the window modes and the
// single-instance check. main() creates it in a shared pointer, initialises
// it and runs it.

#include "Host/InstanceLock.h"
#include "Host/Timer.h"
#include "Platform/Host.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace ox
{
class CVell;
class IDeviceTypeInfo;
class IFeaturePack;
class IHostedProject;
class SdlLowLevelInputSource;
class StubWebHost;
struct SStartupParams;

// What tests and the entry point change about a start.
struct SApplicationOptions
{
    // SDL's dummy video driver and the "Null" renderer.
    bool m_Headless = false;
    // Frames after which the application closes itself (the orderly close);
    // 0 or less: no limit.
    int m_RunFrames = 0;
    // The primary screen's size; empty: the kernel's screen metrics. Given,
    // it answers the kernel's screen query while the application lives.
    std::function<vec2i()> m_ScreenSize;
    // Asks the renderer for full screen at the size (true) or for a window;
    // the answer is whether it took the mode. Empty: the core's renderer.
    std::function<bool(bool fullScreen, int width, int height)> m_RendererFullScreen;
    // The frame timer's counter and its frequency; empty: SDL's.
    Timer::CounterSource m_Counter;
    uint64_t m_CounterFrequency = 0;
    // Where the instance lock lives; empty: InstanceLock::DefaultFolder().
    std::string m_LockFolder;
    // Changes to the start-up record before the core starts (configuration,
    // data folders).
    std::function<void(SStartupParams&)> m_AdjustParams;
    // Loads the project by its file name; empty: the core's loader.
    std::function<std::shared_ptr<IHostedProject>(CVell& core, const std::string& name)> m_LoadProject;
    // The boot-clock offset (CLOCK_BOOTTIME minus CLOCK_MONOTONIC) in seconds;
    // empty: the system's.
    std::function<double()> m_SuspendedSeconds;
};

class Application final : public BaseHost<IHost>
{
public:
    static constexpr const char* kBundleId = "org.ostra.raviza.desktop";
    // Frames of a run without a display unless told otherwise.
    static constexpr int kHeadlessFrames = 300;

    explicit Application(SApplicationOptions options = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The whole start-up; false (logged) leaves nothing running but the core,
    // which the destructor finalises.
    bool Initialize(const std::shared_ptr<Application>& self, const std::vector<std::string>& arguments);
    // The main loop; the exit code once the window closed.
    int Run();
    // One pass of the loop when the event queue is empty: the frame, then the
    // dispatch queue. Public for tests that drive frames themselves.
    void Step();

    // The window procedure: every window event after the input source saw it.
    void HandleEvent(const SDL_Event& event);

    void Tick();
    void Update(float seconds);
    void Render();
    void Activate(bool active);
    void Focus(bool focused);
    void SetSuspended(bool suspend, bool suspendRendering);
    bool NeedsContinuousFrames() const;

    // The mode switch (0 windowed, 1 full screen, 3 device window), always
    // run from the dispatch queue: RequestWindowMode posts it.
    void SwitchWindowMode(int mode);
    bool RequestWindowMode(int mode);
    int GetCurrentWindowMode() const { return m_WindowMode; }
    void ResizeWindow(int width, int height, bool centre);
    std::string GetWindowTitle() const;
    bool IsUniqueGameInstance();
    // "windows", "windows_900p" or "windows_1080p" by the screen height.
    static const char* ChooseDevicePreset(int screenHeight);

    // Host services.
    bool AreProfilesInGameFolder() override;
    void* GetWindowHandle() override { return m_Window; }
    int GetClientWidth() override;
    int GetClientHeight() override;
    void RequestClose() override;
    vec2 GetScreenSize() override;
    void GetWindowModes(std::vector<int>& modes) override;
    std::shared_ptr<IWebHost> GetWebHost() override;
    void SetExitCode(int code) override { m_ExitCode = code; }
    EWindowMode GetWindowMode() override { return static_cast<EWindowMode>(GetCurrentWindowMode()); }
    bool SetWindowMode(EWindowMode mode) override { return RequestWindowMode(static_cast<int>(mode)); }
    int GetOrientation() override { return 12; }

    // Read by tests.
    bool IsActive() const { return m_Active; }
    bool IsFocused() const { return m_Focused; }
    bool IsQuitting() const { return m_Quit; }
    int GetSuspendCount() const { return m_SuspendCount; }
    bool IsForcingFrame() const { return m_ForceFrame; }
    uint64_t GetFrameCount() const { return m_FrameCount; }
    const std::shared_ptr<SdlLowLevelInputSource>& GetInputSource() const { return m_InputSource; }
    const std::shared_ptr<IHostedProject>& GetProject() const { return m_Project; }
    Timer& GetTimer() { return m_Timer; }

private:
    bool CreateMainWindow();
    vec2i QueryScreenSize() const;
    void HandleWindowEvent(const SDL_Event& event);
    void OnSizeChanged();
    void CloseWindow();
    void SetFullScreenStyle(bool fullScreen);
    void CheckResume();
    bool SetRendererFullScreen(bool fullScreen, int width, int height);
    std::shared_ptr<IFeaturePack> GetFeaturePack() const;

    SApplicationOptions m_Options;
    std::weak_ptr<Application> m_Self;
    SDL_Window* m_Window = nullptr;
    bool m_SdlStarted = false;
    std::string m_Title;
    InstanceLock m_InstanceLock;
    int m_ExitCode = 0;
    int m_WindowMode = 0;
    bool m_Active = false;
    bool m_Focused = false;
    bool m_Minimized = false;
    bool m_SuspendedInFullScreen = false;
    bool m_ForceFrame = false;
    int m_ForcedFrameCounter = 1;
    bool m_Quit = false;
    CVell* m_Core = nullptr;
    SStartupParams* m_StartParams = nullptr;
    std::shared_ptr<IHostedProject> m_Project;
    Timer m_Timer;
    double m_TotalTime = 0.0;
    double m_AbsoluteTime = 0.0;
    double m_FrameDelta = 0.0;
    int m_SuspendCount = 0;
    int m_RenderSuspendCount = 0;
    bool m_Suspended = false;
    bool m_RenderSuspended = false;
    std::shared_ptr<IDeviceTypeInfo> m_Device;
    // The windowed placement to return to from full screen.
    int m_SavedX = 0;
    int m_SavedY = 0;
    int m_SavedWidth = 0;
    int m_SavedHeight = 0;
    std::shared_ptr<SdlLowLevelInputSource> m_InputSource;
    std::shared_ptr<StubWebHost> m_WebHost;
    uint64_t m_FrameCount = 0;
    double m_LastSuspendedSeconds = -1.0;
};
} // namespace ox
