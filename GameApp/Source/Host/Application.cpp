#include "Host/Application.h"

#include "Config/IConfig.h"
#include "Core/CoreServices.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/Reporting.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "Cursor/CursorServices.h"
#include "Cursor/SdlCursorImpl.h"
#include "FeaturePack/IFeaturePack.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Host/FatalSignals.h"
#include "Host/HostedProject.h"
#include "Host/SdlLowLevelInputSource.h"
#include "Host/StubWebHost.h"
#include "Input/IInput.h"
#include "Interfaces/GfxRenderer.h"
#include "Localization/ILocaleSystem.h"
#include "LowLevel/OpenGL/GLRenderer.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include "GameLibrary/GameObjectsLibrary.h"

#include <SDL.h>

#include <cctype>
#include <ctime>

namespace ox
{
namespace
{
constexpr const char* kInit = "Application::Initialize";
constexpr const char* kWndProc = "Application::WndProc";
constexpr const char* kFallbackTitle = "RavIza";
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
// A jump of the boot clock against the monotonic clock above this between two
// frames means the machine slept.
constexpr double kResumeThreshold = 2.0;

double SystemSuspendedSeconds()
{
    timespec boot = {};
    timespec monotonic = {};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    return static_cast<double>(boot.tv_sec - monotonic.tv_sec) +
           static_cast<double>(boot.tv_nsec - monotonic.tv_nsec) / 1e9;
}
} // namespace

Application::Application(SApplicationOptions options)
    : m_Options(std::move(options)), m_Timer(m_Options.m_Counter, m_Options.m_CounterFrequency)
{
    if (!m_Options.m_SuspendedSeconds)
        m_Options.m_SuspendedSeconds = &SystemSuspendedSeconds;
}

Application::~Application()
{
    if (m_Project)
    {
        m_Project->Close(false);
        m_Project.reset();
    }
    m_InputSource.reset();
    if (m_Core != nullptr)
    {
        CVell::Finalize();
        m_Core = nullptr;
    }
    CursorServices().m_CreatePlatformImpl = nullptr;
    CursorServices().m_ShowSimulatorHand = nullptr;
    m_InstanceLock.Release();
    m_WebHost.reset();
    // The window outlives the renderer that drew into it.
    if (m_Window != nullptr)
        SDL_DestroyWindow(m_Window);
    if (GetHost() == this)
        SetHost(nullptr);
    if (m_Options.m_ScreenSize)
        Util::SetScreenMetricsSource(nullptr);
    if (m_SdlStarted)
        SDL_Quit();
}

const char* Application::ChooseDevicePreset(int screenHeight)
{
    if (screenHeight >= 1080)
        return "windows_1080p";
    if (screenHeight >= 900)
        return "windows_900p";
    return "windows";
}

vec2i Application::QueryScreenSize() const
{
    vec2i screen;
    int usableWidth = 0, usableHeight = 0;
    Util::GetScreenMetrics(const_cast<Application*>(this), screen.x, screen.y, usableWidth, usableHeight);
    return screen;
}

std::shared_ptr<IFeaturePack> Application::GetFeaturePack() const
{
    return m_Core != nullptr ? m_Core->GetFeaturePack() : nullptr;
}

bool Application::CreateMainWindow()
{
    if (!m_Options.m_Headless)
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0)
        {
            m_SdlStarted = true;
            // The GL back end sets the context attributes before the window exists.
            GLBackEnd::Register();
            cGLRenderer::SetWindowAttributes();
            m_Window = SDL_CreateWindow(kFallbackTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kDefaultWidth, kDefaultHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        }
        if (m_Window == nullptr)
        {
            // A display that SDL cannot use: run without a picture.
            OX_LOG_WARNING(kInit, 0, "No usable display (%s); running headless", SDL_GetError());
            if (m_SdlStarted)
                SDL_Quit();
            m_SdlStarted = false;
            m_Options.m_Headless = true;
            if (m_Options.m_RunFrames <= 0)
                m_Options.m_RunFrames = kHeadlessFrames;
        }
    }
    if (m_Options.m_Headless)
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        {
            OX_LOG_ERROR(kInit, 0, "Failed to register window class.");
            OX_LOG_ERROR(kInit, 0, "SDL: %s", SDL_GetError());
            return false;
        }
        m_SdlStarted = true;
        m_Window = SDL_CreateWindow(kFallbackTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    kDefaultWidth, kDefaultHeight, SDL_WINDOW_HIDDEN);
    }
    if (m_Window == nullptr)
    {
        OX_LOG_ERROR(kInit, 0, "Failed to create window.");
        OX_LOG_ERROR(kInit, 0, "SDL: %s", SDL_GetError());
        return false;
    }
    // What the window's creation message did: the application starts active.
    Activate(true);
    return true;
}

bool Application::Initialize(const std::shared_ptr<Application>& self,
                             const std::vector<std::string>& arguments)
{
    (void)arguments; // the command line is not interpreted
    m_Self = self;
    InstallFatalSignalHandlers();
    if (m_Options.m_ScreenSize)
    {
        Util::SetScreenMetricsSource(
            [size = m_Options.m_ScreenSize](IHost*, int& width, int& height, int& usableWidth,
                                            int& usableHeight)
            {
                const vec2i screen = size();
                width = usableWidth = screen.x;
                height = usableHeight = screen.y;
            });
    }
    if (!CreateMainWindow())
        return false;

    const vec2i screen = QueryScreenSize();
    SStartupParams params;
    params.m_Host = this;
    params.m_DeviceName = ChooseDevicePreset(screen.y);
    params.m_BundleId = kBundleId;
    // The feature-pack, journal, minigame and skeletal libraries come with
    // their modules; the game's own library is last.
    params.m_ObjectsLibraryFactories = {&GameObjectsLibrary};
    if (m_Options.m_Headless)
        params.m_RendererType = "Null";
    if (m_Options.m_AdjustParams)
        m_Options.m_AdjustParams(params);

    // Hardware cursors go through SDL; with a window, the simulator's hand is
    // SDL's system hand. The dummy driver has no cursors: the software path.
    if (!m_Options.m_Headless)
    {
        CursorServices().m_CreatePlatformImpl = [] { return std::make_shared<SdlCursorImpl>(); };
        CursorServices().m_ShowSimulatorHand = &ShowSdlSystemHand;
    }

    m_StartParams = &params;
    StartCore(m_Core, params);
    m_StartParams = nullptr;
    if (m_Core == nullptr)
    {
        if (GetCoreLastError() == "no_packs")
            Util::ShowErrorMessage("Data corrupted. Please reinstall the application.", "Error");
        return false;
    }
    OX_LOG_INFO(kInit, 0, "Core was successfully initialized.");

    m_Device = m_Core->GetCurrentDevice();
    if (!m_Device)
    {
        OX_LOG_ERROR(kInit, 0, "Device is not set.");
        return false;
    }

    m_InputSource = SdlLowLevelInputSource::Create(m_Window);
    if (const std::shared_ptr<IInput> input = m_Core->GetInput())
        input->SetLowLevelInputSource(m_InputSource);

    std::string projectName = "project_test.vellproject";
    const std::shared_ptr<IConfig> config = m_Core->GetConfig();
    if (config && !config->GetString("STARTUP_PROJECT", projectName))
        config->SetString("STARTUP_PROJECT", projectName);
    m_Project = m_Options.m_LoadProject ? m_Options.m_LoadProject(*m_Core, projectName)
                                        : MakeCoreHostedProject(m_Core->LoadProject(projectName, 0, false));
    if (!m_Project)
    {
        OX_LOG_ERROR(kInit, 1, "Failed to load project \"%s\".", projectName.c_str());
        return false;
    }

    EWindowMode mode = EWindowMode::Windowed;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    m_Core->GetPreferedWindowSettings(mode, width, height);
    // Full screen comes with the loop's first dispatch; a device window
    // is only recorded.
    if (mode == EWindowMode::FullScreen)
        SetWindowMode(mode);
    else if (mode == EWindowMode::DeviceWindow)
        m_WindowMode = static_cast<int>(mode);
    ResizeWindow(width, height, true);
    SDL_GetWindowPosition(m_Window, &m_SavedX, &m_SavedY);
    SDL_GetWindowSize(m_Window, &m_SavedWidth, &m_SavedHeight);

    m_Title = GetWindowTitle();
    SDL_SetWindowTitle(m_Window, m_Title.c_str());

    if (!IsUniqueGameInstance())
        return false;

    OX_LOG_INFO(kInit, 0, "Project file \"%s\" was loaded successfully.", projectName.c_str());
    m_Project->Start();
    SetFeaturePackServiceValue("DeviceType", "PC", 0);
    return true;
}

void Application::ResizeWindow(int width, int height, bool centre)
{
    if (m_Window == nullptr)
        return;
    SDL_SetWindowSize(m_Window, width, height);
    if (centre)
    {
        SDL_Rect area = {};
        const int display = SDL_GetWindowDisplayIndex(m_Window);
        if (display >= 0 && SDL_GetDisplayUsableBounds(display, &area) == 0)
            SDL_SetWindowPosition(m_Window, area.x + (area.w - width) / 2, area.y + (area.h - height) / 2);
    }
    OnSizeChanged();
}

std::string Application::GetWindowTitle() const
{
    const char* key = m_Project && m_Project->IsCollectorsEdition() ? "GAME_TITLE" : "GAME_TITLE_SE";
    std::string title = key;
    if (m_Core != nullptr)
    {
        if (const std::shared_ptr<ILocaleSystem> locale = m_Core->GetLocaleSystem())
            title = locale->Translate(key);
    }
    if (title == key)
    {
        title = m_Project ? m_Project->GetName() : std::string(kFallbackTitle);
        if (!title.empty())
            title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    }
    return title;
}

bool Application::IsUniqueGameInstance()
{
    // Keyed on the bundle identifier, not on the localised title: a copy in
    // another language or edition is the same game.
    const std::string folder =
        m_Options.m_LockFolder.empty() ? InstanceLock::DefaultFolder() : m_Options.m_LockFolder;
    if (m_InstanceLock.Acquire(folder, kBundleId))
        return true;
    OX_LOG_INFO("Application::IsUniqueGameInstance", 0,
                "Another instance of an application is already running. Application will be closed.");
    std::string text = "GAME_ALREADY_RUN";
    if (m_Core != nullptr)
    {
        if (const std::shared_ptr<ILocaleSystem> locale = m_Core->GetLocaleSystem())
            text = locale->Translate("GAME_ALREADY_RUN");
    }
    if (text.empty() || text == "GAME_ALREADY_RUN")
        text = "Another instance of application is running!";
    Util::ShowInformationMessage(text, m_Title);
    return false;
}

int Application::Run()
{
    if (m_Window != nullptr)
        SDL_ShowWindow(m_Window);
    m_Timer.Reset();
    m_LastSuspendedSeconds = m_Options.m_SuspendedSeconds();
    SDL_Event event;
    while (!m_Quit)
    {
        const bool running = m_Active || NeedsContinuousFrames() || m_ForceFrame;
        const bool got = running ? SDL_PollEvent(&event) != 0 : SDL_WaitEvent(&event) != 0;
        if (got)
        {
            HandleEvent(event);
            continue; // a quit ends the loop here, before any further frame
        }
        Step();
    }
    return m_ExitCode;
}

void Application::Step()
{
    CheckResume();
    Tick();
    if (const std::shared_ptr<IFeaturePack> featurePack = GetFeaturePack())
        featurePack->Update();
    DispatchQueue::Dispatch();
    ++m_FrameCount;
    if (m_Options.m_RunFrames > 0 && m_FrameCount == static_cast<uint64_t>(m_Options.m_RunFrames))
        RequestClose();
}

void Application::CheckResume()
{
    const double suspended = m_Options.m_SuspendedSeconds();
    const double slept = suspended - m_LastSuspendedSeconds;
    m_LastSuspendedSeconds = suspended;
    if (slept <= kResumeThreshold)
        return;
    m_Timer.Reset();
    OX_LOG_WARNING(kWndProc, 0, "Windows is resuming");
    if (m_Core != nullptr)
        m_Core->OnOSPowerChange(1);
}

void Application::Tick()
{
    const bool continuous = NeedsContinuousFrames();
    m_Timer.Sample(m_TotalTime, m_AbsoluteTime, m_FrameDelta);
    if (m_FrameDelta > 0.0 || m_ForceFrame || continuous)
        Update(continuous ? 0.05f : static_cast<float>(m_FrameDelta));
    if (m_RenderSuspendCount > 0 && !m_ForceFrame && !continuous)
        return;
    Render();
    if (--m_ForcedFrameCounter == 0)
    {
        m_ForceFrame = false;
        m_ForcedFrameCounter = 1;
    }
}

void Application::Update(float seconds)
{
    if (!m_Project)
        return;
    const float clamped = seconds < 0.0f ? 0.0f : (seconds > 0.1f ? 0.1f : seconds);
    m_Project->UpdateProject(static_cast<double>(clamped));
}

void Application::Render()
{
    if (m_Project && (!m_WebHost || !m_WebHost->IsVisible()))
        m_Project->RenderProject();
}

bool Application::NeedsContinuousFrames() const
{
    return m_Project && m_Project->NeedsContinuousFrames();
}

void Application::SetSuspended(bool suspend, bool suspendRendering)
{
    (void)suspendRendering; // every caller passes the same value twice
    const int step = suspend ? 1 : -1;
    m_SuspendCount = std::max(0, m_SuspendCount + step);
    m_RenderSuspendCount = std::max(0, m_RenderSuspendCount + step);
    if (m_SuspendCount > 0)
        m_Timer.Stop();
    else
        m_Timer.Start();
    if (!m_Suspended && m_SuspendCount > 0)
        Focus(false);
    if (m_Suspended && m_SuspendCount == 0 && !m_Focused)
        Focus(true);
    m_Suspended = m_SuspendCount > 0;
    m_RenderSuspended = m_RenderSuspendCount > 0;
}

void Application::Focus(bool focused)
{
    if (focused)
    {
        if (m_Focused)
            return;
        OX_LOG_DEBUG("Application::Focus", 0, "Application got focus.");
        m_Focused = true;
        DispatchQueue::Resume();
        if (m_InputSource)
            m_InputSource->NotifyFocus(true);
        if (m_Project)
            m_Project->OnApplicationFocus(true);
        return;
    }
    if (!m_Focused)
        return;
    OX_LOG_DEBUG("Application::Focus", 0, "Application lost focus.");
    DispatchQueue::Pause();
    m_Focused = false;
    m_ForceFrame = true;
    if (m_Core != nullptr && m_InputSource)
        m_InputSource->NotifyFocus(false);
    if (!m_Project)
        return;
    bool showMenu = true;
    if (m_Core != nullptr)
    {
        if (const std::shared_ptr<IConfig> config = m_Core->GetConfig())
            config->GetBool("SHOW_MENU_ON_LOST_FOCUS", showMenu);
    }
    if (showMenu)
        m_Project->ShowInGameMenuDialog(true);
    m_Project->OnApplicationFocus(false);
}

void Application::Activate(bool active)
{
    if (active)
    {
        if (m_Active)
            return;
        OX_LOG_DEBUG("Application::Activate", 0, "Application was activated.");
        m_Active = true;
        if (const std::shared_ptr<IFeaturePack> featurePack = GetFeaturePack())
            featurePack->OnActivate();
        if (!m_Focused)
            Focus(true);
        return;
    }
    if (!m_Active)
        return;
    OX_LOG_DEBUG("Application::Activate", 0, "Application was deactivated.");
    m_Active = false;
    if (const std::shared_ptr<IFeaturePack> featurePack = GetFeaturePack())
        featurePack->OnDeactivate();
    Focus(false);
    if (m_WindowMode == 1 && m_Window != nullptr)
        SDL_MinimizeWindow(m_Window);
}

void Application::HandleEvent(const SDL_Event& event)
{
    if (m_InputSource && m_InputSource->HandleEvent(event))
        return;
    switch (event.type)
    {
    case SDL_QUIT:
        CloseWindow();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
    case SDL_KEYUP:
        if (event.key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN && m_Project)
            m_Project->OnPrintScreen();
        break;
    case SDL_KEYDOWN:
        // Alt+F4 closes at once; Ctrl+Alt+F4 does not.
        if (event.key.keysym.scancode == SDL_SCANCODE_F4 && (event.key.keysym.mod & KMOD_ALT) != 0 &&
            (event.key.keysym.mod & KMOD_CTRL) == 0)
            CloseWindow();
        break;
    default:
        break;
    }
}

void Application::HandleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        CloseWindow();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        OX_LOG_DEBUG(kWndProc, 0, "WM_SIZE: SIZE_MINIMIZED");
        if (!m_Minimized)
        {
            SetSuspended(true, true);
            m_Minimized = true;
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        OX_LOG_DEBUG(kWndProc, 0, "WM_SIZE: SIZE_RESTORED");
        OnSizeChanged();
        if (m_Minimized)
        {
            SetSuspended(false, false);
            m_Minimized = false;
        }
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        OX_LOG_DEBUG(kWndProc, 0, "WM_SIZE: SIZE_MAXIMIZED");
        OnSizeChanged();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        OnSizeChanged();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (m_Project)
        {
            m_Project->PaintWindow();
            // While active the main loop renders.
            if (!m_Active && (!m_WebHost || !m_WebHost->IsVisible()))
                m_Project->RenderProject();
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (m_Active)
            break;
        if (!NeedsContinuousFrames())
        {
            Activate(true);
            SetSuspended(false, false);
            if (m_SuspendedInFullScreen)
            {
                SetSuspended(false, false);
                m_SuspendedInFullScreen = false;
            }
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!m_Active)
            break;
        if (!NeedsContinuousFrames())
        {
            Activate(false);
            SetSuspended(true, true);
            if (m_WindowMode == 1)
            {
                SetSuspended(true, true);
                m_SuspendedInFullScreen = true;
            }
        }
        break;
    default:
        break;
    }
}

void Application::OnSizeChanged()
{
    const int width = GetClientWidth();
    const int height = GetClientHeight();
    if (m_WebHost)
        m_WebHost->Resize(width, height);
    if (width == 0 || height == 0)
        return;
    if (m_InputSource)
        m_InputSource->SetWindowSize(width, height);
    if (m_Core != nullptr)
        m_Core->NotifyWindowSizeChanged();
}

void Application::CloseWindow()
{
    if (m_Quit)
        return;
    // The window disappears now and is destroyed after the renderer that
    // draws into it; the loop ends before any further frame.
    if (m_Window != nullptr)
        SDL_HideWindow(m_Window);
    m_WebHost.reset();
    m_Quit = true;
}

void Application::RequestClose()
{
    // Safe from any thread: the main loop sees the quit event.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool Application::RequestWindowMode(int mode)
{
    const std::weak_ptr<Application> weak = m_Self;
    DispatchQueue::Post(
        [weak, mode]
        {
            if (const std::shared_ptr<Application> self = weak.lock())
                self->SwitchWindowMode(mode);
        },
        0);
    return true;
}

void Application::SwitchWindowMode(int mode)
{
    if (m_WindowMode == mode)
        return;
    SetSuspended(true, true);
    // Without a renderer neither the style nor the mode changes.
    if (m_Options.m_RendererFullScreen || HierarchyServices().m_Renderer != nullptr)
    {
        if (mode == 1)
        {
            OX_LOG_DEBUG("Application::SetWindowMode", 0, "Switching to full-screen mode.");
            SetFullScreenStyle(true);
            const vec2i screen = QueryScreenSize();
            if (SetRendererFullScreen(true, screen.x, screen.y))
                m_WindowMode = 1;
            else
                SetFullScreenStyle(false); // refused: the window as it was
        }
        else
        {
            OX_LOG_DEBUG("Application::SetWindowMode", 0, "Switching to windowed mode.");
            SetRendererFullScreen(false, 0, 0);
            SetFullScreenStyle(false);
            m_WindowMode = mode;
        }
    }
    OnSizeChanged();
    SetSuspended(false, false);
}

bool Application::SetRendererFullScreen(bool fullScreen, int width, int height)
{
    if (m_Options.m_RendererFullScreen)
        return m_Options.m_RendererFullScreen(fullScreen, width, height);
    auto* renderer = dynamic_cast<CGfxRenderer*>(HierarchyServices().m_Renderer);
    if (renderer == nullptr)
        return false;
    if (fullScreen)
        renderer->SetFullScreenSize(width, height);
    return renderer->SetFullScreen(fullScreen);
}

void Application::SetFullScreenStyle(bool fullScreen)
{
    if (m_Window == nullptr)
        return;
    if (fullScreen)
    {
        SDL_GetWindowPosition(m_Window, &m_SavedX, &m_SavedY);
        SDL_GetWindowSize(m_Window, &m_SavedWidth, &m_SavedHeight);
        SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(m_Window, 0);
    if (m_SavedWidth > 0 && m_SavedHeight > 0)
    {
        SDL_SetWindowSize(m_Window, m_SavedWidth, m_SavedHeight);
        SDL_SetWindowPosition(m_Window, m_SavedX, m_SavedY);
    }
}

bool Application::AreProfilesInGameFolder()
{
    bool inGameFolder = false;
    // While the core is being made, the record names it.
    CVell* core = m_Core != nullptr ? m_Core : (m_StartParams != nullptr ? m_StartParams->m_Core : nullptr);
    if (core != nullptr)
    {
        if (const std::shared_ptr<IConfig> config = core->GetConfig())
            config->GetBool("PROFILES_IN_GAME_DIR", inGameFolder);
    }
    return inGameFolder;
}

int Application::GetClientWidth()
{
    int width = 0;
    if (m_Window != nullptr)
        SDL_GetWindowSize(m_Window, &width, nullptr);
    return width;
}

int Application::GetClientHeight()
{
    int height = 0;
    if (m_Window != nullptr)
        SDL_GetWindowSize(m_Window, nullptr, &height);
    return height;
}

vec2 Application::GetScreenSize()
{
    const vec2i screen = QueryScreenSize();
    return vec2{static_cast<float>(screen.x), static_cast<float>(screen.y)};
}

void Application::GetWindowModes(std::vector<int>& modes)
{
    const vec2i screen = QueryScreenSize();
    const vec2 native = m_Project ? m_Project->GetNativeResolution() : vec2{};
    const auto nativeWidth = static_cast<int>(native.x + 0.5f);
    const auto nativeHeight = static_cast<int>(native.y + 0.5f);
    if (screen.x >= nativeWidth && screen.y >= nativeHeight)
        modes.push_back(0);
    modes.push_back(1);
    modes.push_back(3);
}

std::shared_ptr<IWebHost> Application::GetWebHost()
{
    if (!m_WebHost && m_Window != nullptr)
    {
        m_WebHost = std::make_shared<StubWebHost>();
        m_WebHost->Resize(GetClientWidth(), GetClientHeight());
    }
    return m_WebHost;
}
} // namespace ox
