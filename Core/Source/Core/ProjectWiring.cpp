#include "ProjectWiring.h"

#include "Audio/Music/MusicManager.h"
#include "Audio/SoundManager.h"
#include "Core/CoreServices.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/Reporting.h"
#include "Core/Vell.h"
#include "Cursor/CursorObject.h"
#include "Cursor/ICursor.h"
#include "FeaturePack/IDashboardService.h"
#include "FeaturePack/IFeaturePack.h"
#include "File/Steam/SteamImpl.h"
#include "FileSystem/IFileSystem.h"
#include "IO/IIOManager.h"
#include "ImageParser/IVellImageParser.h"
#include "Input/IInput.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/Resources/IGfxImage.h"
#include "Localization/ILocaleEditor.h"
#include "Localization/ILocaleSystem.h"
#include "LowLevel/Renderer.h"
#include "Objects/SceneServices.h"
#include "Platform/Platform.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectServices.h"
#include "VellState.h"

namespace ox
{
namespace
{
std::shared_ptr<CGfxRenderer> Renderer(const CVell& core)
{
    return std::dynamic_pointer_cast<CGfxRenderer>(core.GetRenderer());
}

// The renderer's requests and figures that start-up, the frame and paint
// messages use.
void FillRendererServices(CVell& core, SProjectServices& project)
{
    // Textures, vertex and index buffers the low-level renderer holds.
    project.m_RendererResourceCount = [&core]
    {
        const std::shared_ptr<CGfxRenderer> renderer = Renderer(core);
        const std::shared_ptr<IRenderer>& system = renderer ? renderer->GetRenderSystem() : nullptr;
        if (!system)
            return 0;
        const sRenderStatistics& stats = system->GetRenderStatistics();
        return stats.m_TexturesStats.m_TotalCount + stats.m_VBStats.m_TotalCount +
               stats.m_IBStats.m_TotalCount;
    };
    project.m_FreeUnusedRendererBuffers = [&core]
    {
        if (const std::shared_ptr<CGfxRenderer> renderer = Renderer(core))
            renderer->FreeUnusedResources(false);
    };
    project.m_RepaintWindow = [&core]
    {
        if (const std::shared_ptr<CGfxRenderer> renderer = Renderer(core))
            renderer->PaintGrabbedFrame();
    };
    // The next frame is rendered into a bitmap as well.
    project.m_RendererOneShot = [&core]
    {
        if (const std::shared_ptr<CGfxRenderer> renderer = Renderer(core))
            renderer->RequestFrameGrab();
    };
}

// The feature pack's reporting service (nothing happens without one), its
// dashboard, and the pack itself for its achievement services.
void FillReportingServices(SProjectServices& project)
{
    project.m_SetDashboardShowMainMenu = [](std::function<void()> showMainMenu)
    {
        const std::shared_ptr<IFeaturePack> pack = GetCoreFeaturePack();
        const std::shared_ptr<IDashboardService> dashboard = pack ? pack->GetDashboardService() : nullptr;
        if (!dashboard)
            return false;
        dashboard->SetOnShowMainMenuCallback(std::move(showMainMenu));
        return true;
    };
    project.m_ReportGameResumed = [](int32_t type, const std::string& name)
    { ReportGameResumed(type, name.c_str()); };
    project.m_ReportGamePaused = [](int32_t type, const std::string& name)
    { ReportGamePaused(type, name.c_str()); };
    project.m_ReportEnteredBackground = [] { ReportEnteredBackground(); };
    project.m_ReportEnteredForeground = [] { ReportEnteredForeground(); };
    project.m_FeaturePack = [] { return GetCoreFeaturePack(); };
}

// The text icons' dictionary keys live in the locale system's editor as
// run-time texts; their images are the renderer's.
void FillTextIconServices(CVell& core, SProjectServices& project)
{
    const auto editor = [&core]
    {
        const std::shared_ptr<ILocaleSystem> locale = core.GetLocaleSystem();
        return locale ? locale->GetLocaleEditor() : nullptr;
    };
    project.m_HasDictionary = [editor] { return editor() != nullptr; };
    project.m_SetDictionaryText = [editor](const std::string& key, const std::string& text)
    {
        if (const std::shared_ptr<ILocaleEditor> dictionary = editor())
            dictionary->SetRuntimeText(key, text);
    };
    project.m_RemoveDictionaryText = [editor](const std::string& key)
    {
        if (const std::shared_ptr<ILocaleEditor> dictionary = editor())
            dictionary->RemoveRuntimeText(key);
    };
    project.m_ImageSize = [&core](const std::string& name, int32_t& width, int32_t& height)
    {
        const std::shared_ptr<CGfxRenderer> renderer = Renderer(core);
        const std::shared_ptr<IGfxImage> image = renderer ? renderer->GetImage(name) : nullptr;
        if (!image)
            return false;
        width = static_cast<int32_t>(image->GetWidth());
        height = static_cast<int32_t>(image->GetHeight());
        return true;
    };
    project.m_CreateImageParser = [&core] { return core.CreateImageParser(); };
}
} // namespace

void FillProjectProfileServices()
{
    SProjectServices& project = ProjectServices();
    project.m_LoadProfiles =
        [](const std::string& game, const std::string& company, const std::string& edition)
    {
        const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        if (!profiles)
            return;
        profiles->SetGameName(game);
        profiles->SetCompanyName(company);
        profiles->SetProfileVariant(edition);
        profiles->LoadProfiles();
    };
    // The project, while it initialises, registers itself and has the
    // temporary "__default" profile made, which becomes active at once.
    project.m_AttachToProfileManager = [](const std::shared_ptr<CProject>& current)
    {
        const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        if (!profiles)
            return;
        profiles->SetProject(current);
        profiles->CreateDefaultProfile();
    };
    project.m_SaveProfiles = []
    {
        if (const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
            profiles->SaveProfiles();
    };
    // A content's started mark and played time, and the achievements' user,
    // belong to the active profile.
    const auto currentProfile = []() -> std::shared_ptr<CProfile>
    {
        const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        return profiles ? profiles->GetCurrentProfile() : nullptr;
    };
    project.m_IsContentStarted = [currentProfile](const std::string& content)
    {
        const std::shared_ptr<CProfile> profile = currentProfile();
        return profile && profile->IsContentStarted(content);
    };
    project.m_MarkContentStarted = [currentProfile](const std::string& content)
    {
        if (const std::shared_ptr<CProfile> profile = currentProfile())
            profile->SetContentStarted(content, true);
    };
    project.m_SetContentPlayedTime = [currentProfile](const std::string& content, uint32_t milliseconds)
    {
        if (const std::shared_ptr<CProfile> profile = currentProfile())
            profile->SetPlayTime(content, milliseconds);
    };
    // The achievements' user: the current profile (named by its name).
    project.m_ActiveProfileKey = [currentProfile]
    {
        const std::shared_ptr<CProfile> profile = currentProfile();
        return profile ? profile->GetName() : std::string();
    };
    project.m_ProfilesFolder = []
    {
        const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        return profiles ? profiles->GetProfilesFolder() : Util::GetUserDataFolder();
    };
    project.m_ProfileBackupsEnabled = []
    {
        const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        return !profiles || profiles->AreProfileBackupsEnabled();
    };
}

namespace
{
// What the 2-D scenes read of the project and of the device preset.
void FillSceneServices(CVell& core)
{
    SSceneServices& scenes = SceneServices();
    // Until the window reports the game area the scenes take the native
    // resolution for the screen.
    scenes.m_ScreenSize = []
    {
        const std::shared_ptr<CProject> project = CProject::GetCurrent();
        if (project && project->GetScreenSize().x > 0 && project->GetScreenSize().y > 0)
            return project->GetScreenSize();
        vec2i size;
        CProject::GetNativeResolution(size.x, size.y);
        return size;
    };
    scenes.m_NativeResolution = []
    {
        vec2i size;
        CProject::GetNativeResolution(size.x, size.y);
        return size;
    };
    scenes.m_OverrideSceneDeformation = []
    {
        const std::shared_ptr<CProject> project = CProject::GetCurrent();
        return project && project->GetOverrideSceneDeformation();
    };
    scenes.m_CurrentDevice = [&core]() -> const void* { return core.GetCurrentDevice().get(); };
    scenes.m_DeviceProperty = [&core](const char* key) -> const char*
    {
        const std::shared_ptr<IDeviceTypeInfo> device = core.GetCurrentDevice();
        return device ? device->GetProperty(key) : nullptr;
    };
}
} // namespace

void FillProjectServices(CVell& core)
{
    FillSceneServices(core);
    SProjectServices& project = ProjectServices();
    project.m_WaitForIOIdle = []
    {
        if (const std::shared_ptr<IIOManager> io = VellState().m_IOManager)
            io->WaitForIdle();
    };
    project.m_UpdateSound = [](float delta)
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->Update(delta);
    };
    project.m_UpdateMusic = [&core](float delta)
    {
        if (const std::shared_ptr<CMusicManager> music = core.GetMusicManager())
            music->Update(delta);
    };
    project.m_SoundCommand = [](const std::string& text)
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->ExecuteCommand(text);
    };
    project.m_MusicCommand = [&core](const std::string& text)
    {
        if (const std::shared_ptr<CMusicManager> music = core.GetMusicManager())
            music->ExecuteCommand(text);
    };
    project.m_StopAllSounds = []
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->StopAllSounds();
    };
    project.m_ResetMusicPlaylists = [&core]
    {
        if (const std::shared_ptr<CMusicManager> music = core.GetMusicManager())
            music->ResetPlaylists();
    };
    project.m_OpenAddress = [](const std::string& address) { Util::OpenURL(address); };
    project.m_LocalizedText = [](const std::string& key)
    {
        std::string text;
        GetLocalizedText(std::string_view(key), text);
        return text;
    };
    FillRendererServices(core, project);
    FillReportingServices(project);
    FillTextIconServices(core, project);
    project.m_RendererCommand = [&core](const std::string& text)
    {
        if (auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(core.GetRenderer()))
            renderer->ExecuteCommand(text);
    };
    project.m_FreeRendererResources = [&core](bool full)
    {
        if (full)
            core.FreeRendererResources();
        else if (auto renderer = std::dynamic_pointer_cast<CGfxRenderer>(core.GetRenderer()))
            renderer->FreeUnusedResources(false);
    };
    project.m_ResetInput = []
    {
        if (VellState().m_Input)
            VellState().m_Input->ResetInputState();
    };
    project.m_SetCursorObject = [](const std::shared_ptr<CHierarchyObject>& object)
    {
        if (VellState().m_Cursor)
            VellState().m_Cursor->SetCursorObject(std::dynamic_pointer_cast<CCursorObject>(object));
    };
    project.m_PostQuit = [&core] { Util::PostQuitToHost(core.GetHost()); };
    project.m_HasDebugFlags = [](uint32_t bits) { return HasDebugFlags(bits); };
    project.m_SetDebugFlags = [](uint32_t bits) { SetDebugFlags(bits); };
    project.m_ClearDebugFlags = [](uint32_t bits) { ClearDebugFlags(bits); };
    project.m_RootPaths = []
    {
        std::vector<std::string> roots;
        if (VellState().m_FileSystem)
            VellState().m_FileSystem->GetRootPaths(roots);
        return roots;
    };
    // Package streams closed since the last pass are let go (every 5 s).
    project.m_FileSystemHousekeeping = []
    {
        if (VellState().m_FileSystem)
            VellState().m_FileSystem->Update();
    };
    project.m_RunPlatformCallbacks = []
    {
        if (const std::shared_ptr<SteamImpl> steam = SteamImpl::Instance())
            steam->RunCallbacks();
    };
}

void ClearProjectServices()
{
    SceneServices() = SSceneServices();
    ProjectServices() = SProjectServices();
}
} // namespace ox
