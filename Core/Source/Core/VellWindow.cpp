// The core's window operations: the window the application should open
// with, the game area and input mapping of a window, power events,
// activation and audio muting.

#include "Audio/Music/MusicManager.h"
#include "Audio/SoundManager.h"
#include "Audio2/AudioDevice.h"
#include "Config/IConfig.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/Vell.h"
#include "Core/WindowSettings.h"
#include "Cursor/ICursor.h"
#include "Input/IInput.h"
#include "Input/IInputPositionsTransformer.h"
#include "Interfaces/GfxRenderer.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
// The layer at which the system's own cursor shows while the game is in the
// background.
constexpr int32_t kInactiveCursorLayer = 650000;

bool ReadFlag(const CVell& core, const char* key)
{
    bool value = false;
    if (const std::shared_ptr<IConfig> config = core.GetConfig())
        config->GetBool(key, value);
    return value;
}

// What the window rules read of the core and the current project.
SWindowFacts GatherFacts(const CVell& core, const CProject& project)
{
    SWindowFacts facts;
    CProject::NativeResolutionSize(project.GetNativeResolutionIndex(), facts.m_NativeWidth,
                                   facts.m_NativeHeight);
    facts.m_MinClipAspect = project.GetMinClipAspect();
    facts.m_MaxStretchAspect = project.GetMaxStretchAspect();
    facts.m_HDHeight = core.GetResolutionClass();
    return facts;
}

// The current preset's first display mode; null without one.
const SDisplayMode* FirstDisplayMode(const CVell& core)
{
    const std::shared_ptr<IDeviceTypeInfo> device = core.GetCurrentDevice();
    if (!device || device->GetDisplayModes().empty())
        return nullptr;
    return &device->GetDisplayModes().front();
}
} // namespace

void CVell::GetPreferedWindowSettings(EWindowMode& mode, int32_t& width, int32_t& height) const
{
    const std::shared_ptr<CProject> project = CProject::GetCurrent();
    if (!project)
    {
        OX_LOG_ERROR("CVell::GetPreferedWindowSettings", 0, "Can't deduce prefered window settings");
        mode = EWindowMode::Windowed;
        width = 1024;
        height = 768;
        return;
    }
    SWindowFacts facts = GatherFacts(*this, *project);
    const int32_t platform = GetCurrentPlatform();
    if (IsDesktopPlatformCode(platform) || IsConsolePlatformCode(platform) || IsTVPlatformCode(platform))
    {
        facts.m_DisableFullscreen = ReadFlag(*this, "DISABLE_FULLSCREEN");
        const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
        facts.m_FullscreenPreference = profiles && profiles->IsFullscreen();
        int usableWidth = 0, usableHeight = 0;
        Util::GetScreenMetrics(GetHost(), facts.m_ScreenWidth, facts.m_ScreenHeight, usableWidth,
                               usableHeight);
        const SWindowChoice choice = ChooseDesktopWindow(facts);
        mode = choice.m_Mode;
        width = choice.m_Width;
        height = choice.m_Height;
        return;
    }
    if (m_DeviceOverridden)
    {
        mode = EWindowMode::DeviceWindow;
        // Every compiled preset has a display mode; without one the native
        // picture is the only size there is.
        width = facts.m_NativeWidth;
        height = facts.m_NativeHeight;
        if (m_WindowWidth > 0 && m_WindowHeight > 0)
        {
            width = m_WindowWidth;
            height = m_WindowHeight;
        }
        else if (const SDisplayMode* display = FirstDisplayMode(*this))
        {
            const bool dontScale = ReadFlag(*this, "SIMULATOR_DONT_SCALE");
            const float scale = dontScale ? display->m_Scale : 1.0f;
            width = static_cast<int32_t>(static_cast<float>(display->m_Width) * scale + 0.5f);
            height = static_cast<int32_t>(static_cast<float>(display->m_Height) * scale + 0.5f);
        }
        return;
    }
    mode = EWindowMode::DeviceScreen;
    width = facts.m_NativeWidth;
    height = facts.m_NativeHeight;
}

void CVell::NotifyWindowSizeChanged()
{
    const std::shared_ptr<CProject> project = CProject::GetCurrent();
    IHost* host = GetHost();
    if (!project || host == nullptr)
        return;
    const EWindowMode mode = host->GetWindowMode();
    const int32_t windowWidth = host->GetClientWidth();
    const int32_t windowHeight = host->GetClientHeight();
    // A minimised window has a zero side: nothing to fit, nothing to map.
    if (windowWidth <= 0 || windowHeight <= 0)
        return;

    SGameArea area;
    area.m_Width = windowWidth;
    area.m_Height = windowHeight;
    if (mode == EWindowMode::Windowed || mode == EWindowMode::FullScreen)
    {
        if (!ComputeWindowGameArea(GatherFacts(*this, *project), windowWidth, windowHeight, area))
            return;
    }
    else if (mode == EWindowMode::DeviceWindow && (m_WindowWidth <= 0 || m_WindowHeight <= 0))
    {
        const SDisplayMode* display = FirstDisplayMode(*this);
        if (display != nullptr && display->m_Scale > 1.0f && !ReadFlag(*this, "SIMULATOR_DONT_SCALE"))
        {
            area.m_IntermediateNeeded = true;
            area.m_Width = static_cast<int32_t>(static_cast<float>(windowWidth) * display->m_Scale);
            area.m_Height = static_cast<int32_t>(static_cast<float>(windowHeight) * display->m_Scale);
        }
    }
    // The project stores the game area first, then tells its objects.
    project->SetGameAreaSize(vec2i{area.m_Width, area.m_Height});

    constexpr const char* kFunction = "CVell::NotifyWindowSizeChanged";
    OX_LOG_INFO(kFunction, 1, "Configuring size:");
    OX_LOG_INFO(kFunction, 1, "    window size: %d,%d", windowWidth, windowHeight);
    OX_LOG_INFO(kFunction, 1, "    intermTexNeeded: %d", area.m_IntermediateNeeded ? 1 : 0);
    OX_LOG_INFO(kFunction, 1, "    intermTexFitToWindow: %d", area.m_FitToWindow ? 1 : 0);
    OX_LOG_INFO(kFunction, 1, "    intermTexSize: %d,%d", area.m_Width, area.m_Height);

    UpdateInputMapping(area.m_IntermediateNeeded, area.m_Width, area.m_Height, windowWidth, windowHeight,
                       area.m_FitToWindow);
    if (const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(GetRenderer()))
    {
        renderer->ResizeMainWindow(windowWidth, windowHeight);
        renderer->EnableIntermediateTexture(area.m_IntermediateNeeded, area.m_FitToWindow, area.m_Width,
                                            area.m_Height);
    }
}

void CVell::UpdateInputMapping(bool needed, int32_t intermediateWidth, int32_t intermediateHeight,
                               int32_t windowWidth, int32_t windowHeight, bool fitToWindow)
{
    SInputMapping mapping;
    if (!ComputeInputMapping(needed, intermediateWidth, intermediateHeight, windowWidth, windowHeight,
                             fitToWindow, mapping))
        return;
    const std::shared_ptr<IInput> input = GetInput();
    if (!input)
        return;
    IInputPositionsTransformer& transformer = input->GetPositionsTransformer();
    transformer.SetClampRect(mapping.m_ClampMin, mapping.m_ClampMax);
    transformer.SetActiveArea(mapping.m_AreaMin, mapping.m_AreaMax);
    transformer.SetOffset(mapping.m_Offset);
    transformer.SetScale(mapping.m_Scale);
}

void CVell::OnOSPowerChange(int32_t event)
{
    if (event != 1)
        return;
    OX_LOG_INFO("CVell::OnOSPowerChange", 0,
                "Resuming from suspend mode - request for low level renderer reset");
    if (const auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(GetRenderer()))
        renderer->RequestReset();
}

void CVell::SetApplicationActive(bool active)
{
    if (const std::shared_ptr<CMusicManager> music = GetMusicManager())
        music->SetActive(active);
    if (const std::shared_ptr<CSoundManager> sounds = GetSoundManager())
        sounds->SetActive(active);
    // The system's own cursor while the game is in the background.
    if (const std::shared_ptr<ICursor> cursor = GetCursor())
        cursor->SetCursorByName(kInactiveCursorLayer, active ? "" : "system");
}

void CVell::RequestAudioMute(const void* requester, float seconds)
{
    if (const std::shared_ptr<IAudioDevice> device = GetAudioDevice())
        device->Mute(requester, seconds);
}

void CVell::ReleaseAudioMute(const void* requester, float seconds)
{
    if (const std::shared_ptr<IAudioDevice> device = GetAudioDevice())
        device->Unmute(requester, seconds);
}
} // namespace ox
