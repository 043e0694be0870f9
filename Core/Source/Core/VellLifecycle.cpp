// Start-up and shut-down of the engine core.

#include "Atlas/VellAtlasManager.h"
#include "Audio/ISoundInstance.h"
#include "Audio/Music/AVSyncTimer.h"
#include "Audio/Music/MusicManager.h"
#include "Audio/SoundManager.h"
#include "Audio/SoundServices.h"
#include "Audio2/AudioDevice.h"
#include "Audio2/SoundObjects.h"
#include "Blueprints/BlueprintToolSupport.h"
#include "BuildSettings/BuildSettingsBuild.h"
#include "BuildSettings/BuildSettingsServices.h"
#include "BuildSettings/ResourcesSet.h"
#include "BuildSystem/IBuildSystem.h"
#include "BuildSystem/LoadInfo.h"
#include "Config/Config.h"
#include "ConsoleWiring.h"
#include "Core/CoreServices.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/FontTable.h"
#include "Core/InGameConsole.h"
#include "Core/PortingManager.h"
#include "Core/RendererFrontEndHooks.h"
#include "Core/Reporting.h"
#include "Core/ResourceGathering.h"
#include "Core/StartupConfig.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "Cursor/ICursor.h"
#include "CursorWiring.h"
#include "Curves/Curve.h"
#include "Effects/EffectManager.h"
#include "EventReporter/EventReporter.h"
#include "EventReporter/EventReportingServices.h"
#include "FeaturePack/IFeaturePack.h"
#include "FeaturePack/IReportingService.h"
#include "File/Steam/SteamImpl.h"
#include "FileSystem/FileSystem.h"
#include "GameDialogs/OptionsServices.h"
#include "GameObjects/DialogServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "IO/IIOManager.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxRenderer.h"
#include "Localization/ILocaleSystem.h"
#include "Localization/LocaleFactories.h"
#include "Objects/HitmapCache.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Profile/ProfileManager.h"
#include "Profiler/Profiler.h"
#include "ProjectObjects/Project.h"
#include "ProjectStartupWiring.h"
#include "ProjectWiring.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiSystem.h"
#include "Threading/Thread.h"
#include "Utilities/AlertDialog/AlertDialog.h"
#include "Utilities/Log.h"
#include "Utilities/Random.h"
#include "Utilities/Utilities.h"
#include "VellState.h"
#include "Widgets/WidgetMediaServices.h"
#include "JSON/JSONManager.h"

#include "Audio2/Audio2Device.h"
#include "Input/InputServices.h"
#include "Input/NewInput.h"
#include "LowLevel/Renderer.h"
#include "Resources/ResourceInfoManager.h"
#include "Resources/TextureInfoManager.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace ox
{
SRendererFrontEndHooks& RendererFrontEndHooks()
{
    static SRendererFrontEndHooks hooks;
    return hooks;
}

namespace
{
constexpr const char* kInitialize = "ox::CVell::Initialize";
constexpr const char* kFinalize = "ox::CVell::Finalize";

#ifndef OX_BUILD_ID
#define OX_BUILD_ID "local"
#endif

void LogBuildAndSystem()
{
    OX_LOG_INFO(kInitialize, 0, "Build stamp:         %s %s", __DATE__, __TIME__);
    OX_LOG_INFO(kInitialize, 0, "Build architecture:  %s", sizeof(void*) == 8 ? "64-bit" : "32-bit");
    OX_LOG_INFO(kInitialize, 0, "Build number:        %s", OX_BUILD_ID);
    OX_LOG_INFO(kInitialize, 0, "System:              %s", Util::GetSystemName().c_str());
    OX_LOG_INFO(kInitialize, 0, "System version:      %s", Util::GetSystemVersion().c_str());
    OX_LOG_INFO(kInitialize, 0, "Device:              %s", Util::GetDeviceName().c_str());
    OX_LOG_INFO(kInitialize, 0, "Device architecture: %s", Util::GetDeviceArchitecture().c_str());
}

// The class registry is built once per process: its descriptions are static
// and outlive every core.
void BuildClasses()
{
    static bool built = false;
    OX_LOG_INFO(kInitialize, 3, "BuildClasses");
    if (!built)
    {
        built = true;
        if (CRTTISystem* rtti = CRTTISystem::Get(); rtti == nullptr || !rtti->_RegisterStaticTypes())
            OX_LOG_ERROR(kInitialize, 0, "Registering the reflected classes failed");
    }
    OX_LOG_INFO(kInitialize, 3, "BuildClasses Done");
    VellState().m_InitState |= kInitClasses;
}

struct SPreRead
{
    std::string m_GameName;
    std::string m_Variant;
    std::string m_CompanyName;
    bool m_DepthBuffer = false;
    uint8_t m_MinimumShaderModel = 0;
};

// Reads the start-up project for the settings the core needs before the
// project itself is loaded. Closing this copy of the project opens nothing,
// saves nothing and finalises the hierarchy once.
SPreRead PreReadProject(CVell& core, IFileSystem& fileSystem, const std::string& projectName)
{
    SPreRead result;
    if (projectName.empty())
        return result;
    std::shared_ptr<CHierarchy> hierarchy = core.CreateHierarchy(projectName, false);
    if (!hierarchy)
        return result;
    const std::string binaryName = Util::RemoveExtension(projectName) + ".vellbinproj";
    SHierarchyLoadParams params;
    if (fileSystem.FileExists(binaryName))
        hierarchy->LoadFromStream(std::string_view(binaryName), true, params);
    else
        hierarchy->Load(projectName, true, params);
    if (auto project = std::dynamic_pointer_cast<CProject>(hierarchy->GetRoot()))
    {
        result.m_GameName = project->GetGameName();
        result.m_Variant = project->GetProfileVariant();
        result.m_CompanyName = project->GetCompanyName();
        result.m_DepthBuffer = project->GetUseDepthBuffer();
        result.m_MinimumShaderModel = project->GetRequiredMinimumShaderModel();
        if (IHost* host = core.GetHost())
        {
            host->SetApplicationName(result.m_GameName);
            host->SetGameName(result.m_GameName);
            host->SetCompanyName(result.m_CompanyName);
        }
    }
    hierarchy->Finalize(1);
    // The load reserved GUIDs that no object holds any more.
    ObjectTable::ReleaseEmptyEntries();
    return result;
}

// In tool mode the file map is refreshed no sooner than this after start-up.
constexpr uint32_t kToolRefreshDelay = 10000;

// Makes the device presets known to the build settings and the load
// information: the file system reads the load information with them.
void PublishDevicePresets(CVell& core)
{
    std::vector<SDevicePreset>& presets = BuildSettingsServices().m_DevicePresets;
    presets.clear();
    for (const std::shared_ptr<IDeviceTypeInfo>& device : core.GetPortingManager()->GetAllDevices())
        presets.push_back(SDevicePreset{device->GetName(), device->GetPlatform(), device->GetProperties()});
}

// Picks the device preset of the record and answers the low-resources
// decision.
bool ChooseDevice(CVell& core, const SStartupParams& params)
{
    PublishDevicePresets(core);
    const std::string deviceName = params.m_DeviceName.empty() ? "windows" : params.m_DeviceName;
    if (std::shared_ptr<IDeviceTypeInfo> device =
            core.GetPortingManager()->FindDeviceByName(deviceName.c_str()))
    {
        OX_LOG_INFO(kInitialize, 0, "Configuring for \"%s\" device.", device->GetName().c_str());
        core.SetCurrentDevice(device);
    }
    else
        OX_LOG_ERROR(kInitialize, 0, "Device does not match to any known configuration.");
    std::optional<std::string> limit;
    std::optional<vec2> firstMode;
    if (const std::shared_ptr<IDeviceTypeInfo> device = core.GetCurrentDevice())
    {
        if (const char* text = device->GetProperty("LowResourcesResolution"))
            limit = text;
        if (!device->GetDisplayModes().empty())
            firstMode = vec2{static_cast<float>(device->GetDisplayModes().front().m_Width),
                             static_cast<float>(device->GetDisplayModes().front().m_Height)};
    }
    else
        limit = std::string();
    return DecideLowResources(params, limit, firstMode);
}

std::vector<std::string> BuildLanguages(IFileSystem& fileSystem)
{
    std::vector<std::string> languages;
    for (uint32_t index = 0; index < fileSystem.GetLanguageCount(); ++index)
        languages.push_back(fileSystem.GetAvailableLanguage(index));
    return languages;
}

// The resources set of the loaded load information; empty when none is loaded.
std::shared_ptr<CBuildSettings_ResSetLoadInfo> LoadedResourcesSet(const CVell& core)
{
    const std::shared_ptr<ILoadInfo> loadInfo = core.GetLoadInfo(true);
    return loadInfo ? loadInfo->GetResSetLoadInfo() : nullptr;
}

// The build settings' preset of the current device; null without one.
const SDevicePreset* CurrentDevicePreset(const CVell& core)
{
    const std::shared_ptr<IDeviceTypeInfo> device = core.GetCurrentDevice();
    return device ? BuildSettingsServices().FindDevicePreset(device->GetName()) : nullptr;
}

bool DeviceHasFlag(const IDeviceTypeInfo* device, const char* key)
{
    const char* text = device != nullptr ? device->GetProperty(key) : nullptr;
    bool value = false;
    return text != nullptr && Util::TryParseBool(text, value) && value;
}

void StartInformationManagers(CVell& core, const std::shared_ptr<IFileSystem>& fileSystem)
{
    SVellState& state = VellState();
    CVell* corePointer = &core;
    STextureInfoServices textureServices;
    textureServices.m_FileSystem = fileSystem.get();
    textureServices.m_GatherTextures =
        [corePointer](const std::string& fileName, std::vector<std::string>& textures)
    { return corePointer->GetResourceGathering().GatherTextures(fileName, textures); };
    state.m_TextureInfo = std::make_shared<CTextureInformationManager>(std::move(textureServices));
    SResourceInfoServices resourceServices;
    resourceServices.m_FileSystem = fileSystem;
    resourceServices.m_LoadProject = [corePointer](std::string_view name)
    { return corePointer->LoadProject(std::string(name)); };
    resourceServices.m_ResolveMovieFile = [corePointer](std::string_view path, std::string& video)
    { return corePointer->GetResourceGathering().ResolveMovieFile(path, video); };
    state.m_ResourceInfo = CResourceInformationManager::Create(std::move(resourceServices));
}

// The translation test: switches the file system, the dictionaries and the
// atlases to the language "TRANSLATION_AB_TEST" names, when the build has it.
void ApplyTranslationTest(const IConfig& config, IFileSystem& fileSystem)
{
    std::string translation;
    if (!config.GetString("TRANSLATION_AB_TEST", translation) || translation.empty())
        return;
    OX_LOG_INFO(kInitialize, 1, "Translation Test set to: %s", translation.c_str());
    if (translation == fileSystem.GetLanguage())
    {
        OX_LOG_INFO(kInitialize, 1, "Translation Test: Language %s already set", translation.c_str());
        return;
    }
    const std::vector<std::string> languages = BuildLanguages(fileSystem);
    if (std::find(languages.begin(), languages.end(), translation) == languages.end())
    {
        OX_LOG_ERROR(kInitialize, 1, "Translation Test: Language %s not found in build!",
                     translation.c_str());
        return;
    }
    OX_LOG_INFO(kInitialize, 1, "Translation Test: switching language");
    fileSystem.SetLanguage(translation);
    if (VellState().m_Locale)
        VellState().m_Locale->LoadDictionaries({});
    if (VellState().m_Atlas)
        VellState().m_Atlas->LoadAtlases();
}

// The sound and music managers and the loaded content as the movie panels and
// the lip-sync widget see them.
void FillWidgetMediaServices(CVell& core)
{
    SWidgetMediaServices& media = WidgetMediaServices();
    media.m_MusicAvailable = []
    {
        const std::shared_ptr<IAudioDevice> device = VellState().m_AudioDevice;
        const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
        return device && music && !music->IsMusicDisabled() && !device->IsSuspended();
    };
    media.m_AudioDisabled = []
    {
        const std::shared_ptr<IAudioDevice> device = VellState().m_AudioDevice;
        return device && device->IsSuspended();
    };
    media.m_StopMusic = [](bool immediately)
    {
        if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
            immediately ? music->StopImmediately() : music->FadeOutAndStop();
    };
    media.m_PlayMusicAfter = [](float seconds)
    {
        if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
        {
            music->ExtendFadeOutRemaining(seconds);
            music->Play();
        }
    };
    media.m_StopSound = [](const std::string& name, bool fadeOut)
    {
        if (const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager)
            sounds->StopSound(name, fadeOut);
    };
    media.m_SoundObjects = [](ISoundInstance& sound, std::vector<SSoundObjectState>& out)
    {
        std::vector<std::shared_ptr<ISoundLow>> objects;
        sound.CollectSoundObjects(objects);
        for (const std::shared_ptr<ISoundLow>& object : objects)
        {
            if (object)
                out.push_back({object->IsPlaying(), object->GetPosition(), object->GetDuration()});
        }
    };
    media.m_MakeMusicClock = [](float offset) { return std::make_shared<CAVSyncTimer>(offset); };
    media.m_WideContent = [&core]
    {
        const std::shared_ptr<CBuildSettings_ResSetLoadInfo> resources = LoadedResourcesSet(core);
        return resources && resources->GetCrop43FSVid();
    };
}

// One float of an engine object for the options: source() yields the object
// or empty (then the getter answers fallback and the setter does nothing).
template <class TSource, class TGet, class TSet>
void BindOptionValue(TSource source, TGet get, TSet set, float fallback, std::function<float()>& getter,
                     std::function<void(float)>& setter)
{
    getter = [source, get, fallback]
    {
        const auto object = source();
        return object ? ((*object).*get)() : fallback;
    };
    setter = [source, set](float value)
    {
        if (const auto object = source())
            ((*object).*set)(value);
    };
}

// The options dialog's managers exist once the renderer, sound and music
// have started. The renderer, the cursor and the device preset are looked up
// at every call: they may be replaced while the core runs.
void FillOptionsServices(CVell& core)
{
    SOptionsServices& options = OptionsServices();
    options.m_ReportOptionsShown = []
    {
        if (std::shared_ptr<IReportingService> reporting = GetReportingService())
            reporting->OptionsShown();
    };
    // Weak: the managers end at shut-down whatever the services hold.
    if (const std::weak_ptr<CMusicManager> music = CMusicManager::GetInstance(); !music.expired())
    {
        BindOptionValue([music] { return music.lock(); }, &CMusicManager::GetMusicVolume,
                        &CMusicManager::SetMusicVolume, 0.0f, options.m_GetMusicVolume,
                        options.m_SetMusicVolume);
    }
    if (const std::weak_ptr<CSoundManager> sounds = VellState().m_SoundManager; !sounds.expired())
    {
        const auto sound = [sounds] { return sounds.lock(); };
        // The sound manager's master volume is the one of every sound that is
        // not a voice-over: the sound-effects volume.
        BindOptionValue(sound, &CSoundManager::GetMasterVolume, &CSoundManager::SetMasterVolume, 0.0f,
                        options.m_GetSoundVolume, options.m_SetSoundVolume);
        BindOptionValue(sound, &CSoundManager::GetVoiceoverMasterVolume,
                        &CSoundManager::SetVoiceoverMasterVolume, 0.0f, options.m_GetVoiceoverVolume,
                        options.m_SetVoiceoverVolume);
        options.m_PlayVoiceover = [sounds](const std::string& name, float)
        {
            if (const std::shared_ptr<CSoundManager> manager = sounds.lock())
                manager->PlayVoiceover(name, true);
        };
    }
    const auto renderer = [&core] { return std::dynamic_pointer_cast<CGfxRenderer>(core.GetRenderer()); };
    if (renderer())
    {
        BindOptionValue(renderer, &CGfxRenderer::GetGamma, &CGfxRenderer::SetGamma, 1.0f, options.m_GetGamma,
                        options.m_SetGamma);
        BindOptionValue(renderer, &CGfxRenderer::GetRenderScale, &CGfxRenderer::SetRenderScale, 1.0f,
                        options.m_GetRenderScale, options.m_SetRenderScale);
    }
    // The custom cursor is the cursor's custom preset in use (the system's
    // cursor images otherwise).
    if (VellState().m_Cursor)
    {
        options.m_GetCustomCursor = []
        {
            const std::shared_ptr<ICursor>& cursor = VellState().m_Cursor;
            return cursor && cursor->IsCustomPresetUsed();
        };
        options.m_SetCustomCursor = [](bool custom)
        {
            if (const std::shared_ptr<ICursor>& cursor = VellState().m_Cursor)
                cursor->SetUseCustomPreset(custom);
        };
    }
    options.m_BuildOffersHD = [&core]
    {
        const std::shared_ptr<CBuildSettings_ResSetLoadInfo> resources = LoadedResourcesSet(core);
        return resources && resources->SupportsHDDevice();
    };
    options.m_CurrentDevicePreset = [&core] { return CurrentDevicePreset(core); };
    options.m_CurrentHDState = [&core] { return core.IsHDActive(); };
}

void FillServices(CVell& core)
{
    SVellState& state = VellState();
    SHierarchyServices& hierarchy = HierarchyServices();
    hierarchy.m_CoreExists = true;
    hierarchy.m_FileSystem = state.m_FileSystem.get();
    const std::shared_ptr<IDeviceTypeInfo> device = core.GetCurrentDevice();
    const int32_t platform = device ? device->GetPlatform() : -1;
    hierarchy.m_ConsoleOrTVPlatform =
        IsConsolePlatformCode(platform) || platform == PLATFORM_APPLE_TV || platform == PLATFORM_ANDROID_TV;
    hierarchy.m_RequestQuit = [](const char* text)
    {
        Util::ShowAlert("Error", text != nullptr ? text : "", "Ok");
        Util::PostQuitToHost(GetHost());
    };
    hierarchy.m_MainMenuShown = []
    {
        if (std::shared_ptr<IReportingService> reporting = GetReportingService())
            reporting->MainMenuShown();
    };
    hierarchy.m_ResetInputState = []
    {
        if (VellState().m_Input)
            VellState().m_Input->ResetInputState();
    };

    hierarchy.m_PlaySoundByName = [](const std::string& name, bool reuse)
    {
        const std::shared_ptr<CSoundManager> sounds = VellState().m_SoundManager;
        return sounds ? sounds->PlaySoundByName(name, reuse) : std::weak_ptr<ISoundInstance>();
    };

    SDialogServices& dialogs = DialogServices();
    dialogs.m_PlatformCode = [&core] { return static_cast<int32_t>(core.GetCurrentPlatform()); };
    dialogs.m_PostQuit = [] { Util::PostQuitToHost(GetHost()); };
    dialogs.m_ReportEvent = [](const char* name, const char* value) { ReportEvent(name, value); };
    dialogs.m_HasAudioDevice = [&core] { return static_cast<bool>(core.GetAudioDevice()); };

    SWidgetServices& widgets = WidgetServices();
    widgets.m_GetFont = [&core](const std::string& name) { return core.GetFont(name); };
    widgets.m_Translate = [](const std::string& key, std::string& out)
    {
        const std::shared_ptr<ILocaleSystem> locale = VellState().m_Locale;
        if (!locale)
        {
            out = key;
            return false;
        }
        return locale->Translate(key, out, nullptr);
    };
    // A dictionary key, or a text with a "$(" ... ")" reference: a label
    // showing it follows a change of language.
    widgets.m_IsDictionaryText = [](const std::string& text)
    { return (VellState().m_Locale && VellState().m_Locale->HasKey(text)) || HasTextReference(text); };
    widgets.m_PlatformCode = [&core] { return core.GetCurrentPlatform(); };
    widgets.m_WindowSize = [&core]
    {
        int32_t width = 0, height = 0;
        core.GetRequestedWindowSize(width, height);
        if (width <= 0 || height <= 0)
            return vec2{1024.0f, 768.0f};
        return vec2{static_cast<float>(width), static_cast<float>(height)};
    };
    widgets.m_Dpi = [&core] { return core.GetDPI(); };
    widgets.m_Language = [&core] { return core.GetCurrentLanguage(); };
    widgets.m_SetCursor = [](int32_t layer, const std::string& name)
    { return VellState().m_Cursor && VellState().m_Cursor->SetCursorByName(layer, name); };
    // The active load information's device offset: its resources set's drag offset.
    widgets.m_LoadInfoOffset = [&core](vec2& offset)
    {
        const std::shared_ptr<CBuildSettings_ResSetLoadInfo> resources = LoadedResourcesSet(core);
        if (!resources)
            return false;
        offset = resources->GetDragOffset();
        return true;
    };
    widgets.m_Input = [] { return VellState().m_Input; };
    // The cache lives in the service and goes with it when the core shuts down.
    widgets.m_LoadHitmap = [&core, cache = std::make_shared<CHitmapCache>()](const std::string& name)
    {
        const std::shared_ptr<IFileSystem> fileSystem = core.GetFileSystem();
        return fileSystem ? cache->Acquire(*fileSystem, name) : nullptr;
    };

    FillWidgetMediaServices(core);

    SSoundServices& sound = SoundServices();
    sound.m_AudioDevice = [] { return VellState().m_AudioDevice; };
    sound.m_FileSystem = state.m_FileSystem.get();
    sound.m_HasDebugFlags = [](uint32_t bits) { return HasDebugFlags(bits); };
    sound.m_IsPlatform = [&core](int code) { return core.GetCurrentPlatform() == code; };
    sound.m_IsMobilePlatform = [&core] { return IsMobilePlatformCode(core.GetCurrentPlatform()); };
    sound.m_DevicePresetName = [&core]
    { return core.GetCurrentDevice() ? core.GetCurrentDevice()->GetName() : std::string(); };
    sound.m_GatherSoundFiles =
        [&core](const std::string& path, std::vector<std::string>& names, bool platformNames)
    { return core.GatherSoundFiles(path, names, platformNames); };
    sound.m_AddDebugText = [&core](const std::string& text, const float(&rgba)[4], float scale)
    {
        if (const std::shared_ptr<IGfxRenderer> renderer = core.GetRenderer())
            renderer->PrintDebugText(text, color{rgba[0], rgba[1], rgba[2], rgba[3]}, scale);
    };

    SBuildSettingsServices& settings = BuildSettingsServices();
    settings.m_FileSystem = state.m_FileSystem.get();
    settings.m_ShowMessageBox = [](const std::string& text, const std::string& caption)
    { Util::ShowAlert(caption, text, "Ok"); };

    SInputServices& input = InputServices();
    input.m_Input = [] { return VellState().m_Input; };
    input.m_Cursor = [] { return VellState().m_Cursor; };
    input.m_NotifyFirstInput = []
    {
        if (const std::shared_ptr<CEventReporter> reporter = VellState().m_EventReporter)
            reporter->NotifyFirstInput();
    };
    input.m_SetApplicationActive = [&core](bool active) { core.SetApplicationActive(active); };
    input.m_ScreenSize = [&core]
    {
        int32_t width = 0, height = 0;
        core.GetRequestedWindowSize(width, height);
        return vec2i{width, height};
    };
    FillProjectServices(core);
    FillProjectStartupServices(core);
    FillConsoleServices(core);
}

void ClearServices()
{
    HierarchyServices() = SHierarchyServices();
    HierarchyServices().m_CoreExists = false;
    WidgetServices() = SWidgetServices();
    WidgetMediaServices() = SWidgetMediaServices();
    DialogServices() = SDialogServices();
    OptionsServices() = SOptionsServices();
    InputServices() = SInputServices();
    SoundServices() = SSoundServices();
    BuildSettingsServices() = SBuildSettingsServices();
    ClearProjectServices();
    ClearConsoleServices();
}

void StartRenderer(CVell& core, SStartupParams& params, const SPreRead& project)
{
    SVellState& state = VellState();
    const std::shared_ptr<IConfig> config = core.GetConfig();
    const int code = ChooseRendererCode(config.get());
    bool depthBuffer = project.m_DepthBuffer;
    if (config)
        config->GetBool("UseDepthBuffer", depthBuffer);
    // The null back end is code 0; every device renderer is the GL back end.
    const eRendererType type = code == 0 ? eRendererType::RT_NULL : eRendererType::RT_OPENGL;
    const auto model = static_cast<eShaderModel>(project.m_MinimumShaderModel);
    std::shared_ptr<IRenderer> renderer = cRendererFactory::CreateRenderer(type, model);
    if (!renderer && type != eRendererType::RT_NULL)
    {
        // A build without that back end still gets a graphics renderer; it
        // draws nothing, as when the device fails to start.
        OX_LOG_WARNING(kInitialize, 0, "Renderer %d is not available; the null renderer runs instead", code);
        renderer = cRendererFactory::CreateRenderer(eRendererType::RT_NULL, model);
    }
    if (!renderer)
        return;
    if (params.m_RendererOption != 0 && core.GetUseAtlas())
        params.m_RendererOption = 0;
    SRendererStartParams start;
    start.m_Host = core.GetHost();
    start.m_Core = &core;
    start.m_RendererCode = code;
    start.m_MinimumShaderModel = project.m_MinimumShaderModel;
    const int32_t platform = core.GetCurrentPlatform();
    start.m_PlatformFlag = IsDesktopPlatformCode(platform) || IsConsolePlatformCode(platform) ||
                           platform == PLATFORM_APPLE_TV || platform == PLATFORM_ANDROID_TV ||
                           core.IsDeviceOverridden();
    start.m_DepthBuffer = depthBuffer;
    start.m_RendererOption = params.m_RendererOption;
    const std::shared_ptr<ILoadInfo> loadInfo = core.GetLoadInfo(true);
    const std::shared_ptr<CBuildSettings_LoadInfo> build = loadInfo ? loadInfo->GetLoadInfo() : nullptr;
    start.m_LocKit = build && build->IsLocKit();
    const SRendererFrontEndHooks& hooks = RendererFrontEndHooks();
    if (hooks.m_Start && !hooks.m_Start(renderer, start))
        return;
    state.m_Renderer = renderer;
    state.m_InitState |= kInitRenderer;
}
} // namespace

struct SVellLifecycle
{
    static CVell* Initialize(SStartupParams& params);
    static void Finalize();
    static void SimulateBuild(CVell& core, const SStartupParams& params);
    static void StartProfiles(CVell& core, const SPreRead& project);
};

void SVellLifecycle::SimulateBuild(CVell& core, const SStartupParams& params)
{
    const std::string& name = params.m_SimulatedBuild;
    const std::shared_ptr<IBuildSystem> buildSystem = core.GetBuildSystem();
    const std::shared_ptr<CBuildSettings_Build> build = buildSystem ? buildSystem->GetBuild(name) : nullptr;
    const std::shared_ptr<ILoadInfo> loadInfo = core.GetLoadInfo(false);
    if (!build || !loadInfo || !loadInfo->CreateFromBuild(build, params.m_DeviceName, params.m_Language) ||
        !loadInfo->IsValid())
    {
        OX_LOG_INFO(kInitialize, 1, "Simulation of build %s failed", name.c_str());
        return;
    }
    std::vector<std::string> groups;
    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> resources = loadInfo->GetResSetLoadInfo();
    if (!resources || !resources->GetCustomMultivalueGroups(groups))
        groups = build->GetMultivalueGroups();
    core.GetPortingManager()->SetResourceSetNames(groups);
    core.m_SimulatedBuild = name;
    OX_LOG_INFO(kInitialize, 1, "Simulation of build %s enabled", name.c_str());
}

void SVellLifecycle::StartProfiles(CVell& core, const SPreRead& project)
{
    CProfileManager::CreateInstance();
    const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (profiles)
        FillProjectProfileServices();
    if (!profiles || core.IsToolMode())
        return;
    IHost* host = core.GetHost();
    profiles->SetGameName(host != nullptr ? host->GetGameName() : std::string());
    profiles->SetProfileVariant(project.m_Variant);
    profiles->SetCompanyName(host != nullptr ? host->GetCompanyName() : std::string());
    profiles->Initialize();

    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> resources = LoadedResourcesSet(core);
    if (!resources || !resources->SupportsHDDevice())
        return;
    const std::shared_ptr<IDeviceTypeInfo> device = core.GetCurrentDevice();
    const std::string deviceName = device ? device->GetName() : std::string();
    const auto endsWith = [&](std::string_view suffix)
    {
        return deviceName.size() >= suffix.size() &&
               deviceName.compare(deviceName.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    core.m_ResolutionClass = endsWith("_2160p")   ? 2160
                             : endsWith("_1080p") ? 1080
                             : endsWith("_900p")  ? 900
                                                  : 0;
    const std::shared_ptr<IFileSystem> fileSystem = core.GetFileSystem();
    const bool hdDevice = DeviceHasFlag(device.get(), "HD");
    core.m_HDActive = hdDevice && profiles->IsHDEnabled();
    if (hdDevice && !profiles->IsHDEnabled())
    {
        core.m_ResolutionClass = 0;
        if (fileSystem && fileSystem->FileExists("loadinfo.vellbin"))
            core.m_LoadInfo->Load(fileSystem->ReadStream("loadinfo.vellbin"));
    }
    if (!fileSystem || !core.m_LoadInfo->IsValid())
        return;
    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> loaded = core.m_LoadInfo->GetResSetLoadInfo();
    for (const std::string& package : loaded->GetPackages())
        fileSystem->AddRootDirInGame(package, false, false, false);
    for (const std::string& package : loaded->GetLocPackages())
        fileSystem->AddRootDirInGame(package, true, false, false);
}

CVell* StartCore(CVell*& core, SStartupParams& params)
{
    DispatchQueue::Post([] { SetMainThread(); }, 0);
    core = CVell::Initialize(params);
    return core;
}

CVell* CVell::Initialize(SStartupParams& params)
{
    return SVellLifecycle::Initialize(params);
}

void CVell::Finalize()
{
    SVellLifecycle::Finalize();
}

CVell* SVellLifecycle::Initialize(SStartupParams& params)
{
    SVellState& state = VellState();
    SetHost(params.m_Host);
    LogBuildAndSystem();
    BuildClasses();

    ScopedLock lock(state.m_Lock);
    if (state.m_Core != nullptr)
    {
        OX_LOG_WARNING(kInitialize, 3, "Ostra core is already initialized");
        params.m_Core = state.m_Core;
        return state.m_Core;
    }
    OX_LOG_INFO(kInitialize, 1, "Ostra initialization");
    Util::SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    CVell* core = new CVell();
    state.m_Core = core;
    params.m_Core = core;

    state.m_Host = params.m_Host;
    if (params.m_Host == nullptr)
        OX_LOG_ERROR(kInitialize, 0, "Assertion failed: NULL != s_Host (Initialize)");
    else if (GetHost() == nullptr)
        SetHost(params.m_Host);

    core->m_ToolMode = params.m_ToolMode;
    core->m_DeviceOverridden = params.m_DeviceOverridden != 0;
    if (params.m_WindowWidth > 0.0f && params.m_WindowHeight > 0.0f)
    {
        core->m_WindowWidth = static_cast<int32_t>(params.m_WindowWidth + 0.5f);
        core->m_WindowHeight = static_cast<int32_t>(params.m_WindowHeight + 0.5f);
    }

    const bool lowResources = ChooseDevice(*core, params);

    // Configuration: the file, the core's fixed values, the start-up values.
    auto config = std::make_shared<CConfig>(params.m_ConfigPath);
    state.m_Config = config;
    ApplyStartupConfiguration(*config, params);
    if (std::shared_ptr<SteamImpl> steam = SteamImpl::Instance())
    {
        std::vector<std::string> languages;
        steam->GetUserPreferedLanguagesImpl(languages);
        ApplyPreferredLanguages(*config, languages);
    }

    state.m_IOManager = GetIOManagerInstance();
    SLoadInfoServices loadInfoServices;
    loadInfoServices.m_CurrentDevice = [core] { return CurrentDevicePreset(*core); };
    loadInfoServices.m_StandardDefinition = []
    {
        const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        return profiles && !profiles->IsHDEnabled();
    };
    core->m_LoadInfo = std::make_shared<CLoadInfo>(std::move(loadInfoServices));
    auto json = std::make_shared<CJSONManager>(
        [] { return VellState().m_FileSystem ? VellState().m_FileSystem->GetLanguage() : std::string(); });
    state.m_Json = json;

    SFileSystemServices fileServices;
    fileServices.m_Config = config;
    fileServices.m_Json = json;
    fileServices.m_LoadInfo = core->m_LoadInfo;
    fileServices.m_SetLastError = [](std::string_view text) { SetCoreLastError(text); };
    auto fileSystem = std::make_shared<CFileSystem>(std::move(fileServices));
    state.m_FileSystem = fileSystem;
    if (!fileSystem->Initialize(true, lowResources))
    {
        CVell::Finalize();
        params.m_Core = nullptr;
        return nullptr;
    }
    state.m_InitState |= kInitFileSystem;
    if (core->m_ToolMode)
        fileSystem->PostponeRefresh(kToolRefreshDelay);
    FillServices(*core);

    std::string startupProject;
    if (!config->GetString("STARTUP_PROJECT", startupProject) || startupProject.empty())
    {
        startupProject = fileSystem->GetProjectFileName();
        config->SetString("STARTUP_PROJECT", startupProject);
    }
    if (!params.m_SimulatedBuild.empty())
        SimulateBuild(*core, params);

    core->ConnectManagers(fileSystem, config.get());
    state.m_Input = CNewInput::Create();
    StartCursorAndWidgetInput(*core, params);
    state.m_Curves = std::make_shared<CCurveManager>();
    state.m_Curves->Load();
    StartInformationManagers(*core, fileSystem);

    BlueprintToolSupport::SetToolMode(core->m_ToolMode);

    // The pre-read needs the host for the identity; without one there is
    // nobody to tell, and the profiles and host identifier steps are skipped.
    SPreRead project;
    if (state.m_Host != nullptr)
        project = PreReadProject(*core, *fileSystem, startupProject);
    state.m_InitState |= kInitProjectPreRead;
    StartProfiles(*core, project);

    bool localizeTest = false;
    if (config->GetBool("LOCALIZE_TEST", localizeTest) && localizeTest)
    {
        CVell::SLocalizeTest& test = core->m_LocalizeTest;
        config->GetBool("UseAtlas", test.m_UseAtlas);
        std::string text;
        config->GetString("LOCALIZE_TEST_LANG", text);
        test.m_Languages = LocalizeTestLanguages(text, BuildLanguages(*fileSystem));
        test.m_Enabled = !test.m_Languages.empty();
    }

    SLocaleServices localeServices;
    localeServices.m_FileSystem = fileSystem;
    localeServices.m_Json = json;
    localeServices.m_DeviceDictionaries = [core] { return core->GetPortingManager()->GetDictionaries(); };
    localeServices.m_LoadInfoTextFiles = [core](std::vector<std::string>& files)
    { return core->m_LoadInfo && core->m_LoadInfo->GetTextFiles(files); };
    state.m_Locale = CreateLocaleSystem(std::move(localeServices));
    if (state.m_Locale)
        HierarchyServices().m_LocaleHasKey = [](const std::string& key)
        { return VellState().m_Locale && VellState().m_Locale->HasKey(key); };
    CEffectManager::CreateInstance();
    SAtlasManagerServices atlasServices;
    atlasServices.m_Config = config;
    atlasServices.m_FileSystem = fileSystem;
    atlasServices.m_LoadInfo = core->m_LoadInfo;
    state.m_Atlas = std::make_shared<CVellAtlasManager>(std::move(atlasServices));
    state.m_Atlas->Initialize();
    if (state.m_Host != nullptr && !params.m_BundleId.empty())
        state.m_Host->SetApplicationName(params.m_BundleId);
    state.m_EventReporter = std::make_shared<CEventReporter>();
    EventReportingServices().m_FeaturePack = []
    { return std::dynamic_pointer_cast<IEventTrackingProvider>(GetCoreFeaturePack()); };
    core->m_SpareText = params.m_SpareText;
    for (ObjectsLibraryFactory factory : params.m_ObjectsLibraryFactories)
        core->LoadExternalObjectsLibrary(factory);
    state.m_InitState |= kInitObjectsLibraries;

    CRTTISystem* rtti = CRTTISystem::Get();
    if (rtti == nullptr || !rtti->LoadCustomTypes())
    {
        Util::ShowAlert("Ostra Initialize Error", "Error during load of custom RTTI types", "Ok");
        DispatchQueue::Dispatch();
        CVell::Finalize();
        params.m_Core = nullptr;
        return nullptr;
    }
    state.m_InitState |= kInitScriptClasses;

    ApplyTranslationTest(*config, *fileSystem);

    const std::shared_ptr<CBuildSettings_ResSetLoadInfo> resources = LoadedResourcesSet(*core);
    if (resources)
        core->GetFontTable().LoadFonts(resources->GetFontsDefinitionsFile(), fileSystem->GetLanguage(),
                                       resources->GetDefaultGenSizeFactor());
    else
        core->GetFontTable().LoadFonts({}, {}, 1.0f);

    StartRenderer(*core, params, project);

    if (CAudio2Device::CreateInstance(fileSystem, core, 0))
        state.m_AudioDevice = CAudio2Device::GetInstance();
    state.m_InitState |= kInitAudio;
    CSoundManager::CreateInstance();
    state.m_SoundManager = CSoundManager::GetInstance();
    if (state.m_SoundManager && IsExactlyOne(*config, "NO_SOUND"))
        state.m_SoundManager->DisableSounds();
    CMusicManager::CreateInstance();
    FillOptionsServices(*core);
    if (const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
        music && IsExactlyOne(*config, "NO_MUSIC"))
        music->DisableMusic();

    OX_LOG_WARNING(kInitialize, 3, "Ostra core was created");
    return core;
}

void SVellLifecycle::Finalize()
{
    SVellState& state = VellState();
    ScopedLock lock(state.m_Lock);
    IInGameConsole::Get().Shutdown();
    CVell* core = state.m_Core;
    if (core == nullptr)
        OX_LOG_WARNING(kFinalize, 1, "Ostra core is already finalized");
    else
    {
        OX_LOG_INFO(kFinalize, 1, "Ostra finalization");
        core->m_Finalizing = true;
        // A callback may register further callbacks; they run in this pass.
        for (size_t index = 0; index < state.m_FinalizeCallbacks.size(); ++index)
            state.m_FinalizeCallbacks[index]();
        state.m_FinalizeCallbacks.clear();
        // Projects still open go while the managers their objects use exist.
        core->m_ProjectHierarchies.clear();

        state.m_SoundManager.reset();
        CSoundManager::DestroyInstance();
        CMusicManager::DestroyInstance();
        CProfileManager::DestroyInstance();
        CAudio2Device::DestroyInstance();
        core->m_LoadInfo.reset();
        state.m_Config.reset();
        state.m_FileSystem.reset();
        state.m_InitState &= ~kInitFileSystem;
        state.m_Locale.reset();
        state.m_Input.reset();
        state.m_Curves.reset();
        state.m_TextureInfo.reset();
        state.m_ResourceInfo.reset();
        // Last of these: the input (and whatever it still asks while it goes)
        // finds the cursor alive.
        StopCursorAndWidgetInput();
        CEffectManager::DestroyInstance();
        BlueprintToolSupport::Release();

        OX_LOG_INFO(kFinalize, 1, "Finalizing audio...");
        state.m_AudioDevice.reset();
        state.m_InitState &= ~kInitAudio;
        OX_LOG_INFO(kFinalize, 1, "Finalizing renderer...");
        core->m_RenderWindows.clear();
        if (state.m_Renderer && RendererFrontEndHooks().m_Finalize)
            RendererFrontEndHooks().m_Finalize(state.m_Renderer);
        state.m_InitState &= ~kInitRenderer;
        state.m_Renderer.reset();
        OX_LOG_INFO(kFinalize, 1, "Finalizing io...");
        state.m_IOManager.reset();
        OX_LOG_INFO(kFinalize, 1, "Finalizing atlases...");
        if (state.m_Atlas)
            state.m_Atlas->Clear();
        state.m_Atlas.reset();

        Profiler::Report();
        state.m_Host = nullptr;
        ObjectTable::Clear();
        core->UnloadExternalObjectsLibraries();
        ClearServices();
        state.m_InitState = 0;
        // Cleared before the core dies, so nothing its members do on the way
        // out reaches a core that is half destroyed.
        state.m_Core = nullptr;
        delete core;
        DispatchQueue::CleanUp();
    }
    SetHost(nullptr);
}
} // namespace ox
