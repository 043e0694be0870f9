// Start-up and shut-down of the engine core.

#include "Config/Config.h"
#include "Core/CoreServices.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/PortingManager.h"
#include "Core/RendererFrontEndHooks.h"
#include "Core/Reporting.h"
#include "Core/ResourceGathering.h"
#include "Core/StartupConfig.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "FeaturePack/IReportingService.h"
#include "File/Steam/SteamImpl.h"
#include "FileSystem/FileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Localization/ILocaleSystem.h"
#include "Localization/LocaleFactories.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Profiler/Profiler.h"
#include "ProjectObjects/Project.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiSystem.h"
#include "Threading/Thread.h"
#include "Utilities/AlertDialog/AlertDialog.h"
#include "Utilities/Log.h"
#include "Utilities/Random.h"
#include "VellState.h"
#include "JSON/JSONManager.h"

#include "Audio2/Audio2Device.h"
#include "Input/InputServices.h"
#include "Input/NewInput.h"
#include "LowLevel/Renderer.h"
#include "Resources/ResourceInfoManager.h"
#include "Resources/TextureInfoManager.h"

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
    std::shared_ptr<CHierarchy> hierarchy = core.CreateHierarchy(projectName);
    if (!hierarchy)
        return result;
    const std::string binaryName = Util::RemoveExtension(projectName) + ".vellbinproj";
    hierarchy->Load(fileSystem.FileExists(binaryName) ? binaryName : projectName, true);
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
    return result;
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

    SInputServices& input = InputServices();
    input.m_Input = [] { return VellState().m_Input; };
    input.m_NotifyFirstInput = {};
    input.m_ScreenSize = [&core]
    {
        int32_t width = 0, height = 0;
        core.GetRequestedWindowSize(width, height);
        return vec2i{width, height};
    };
}

void ClearServices()
{
    HierarchyServices() = SHierarchyServices();
    HierarchyServices().m_CoreExists = false;
    InputServices() = SInputServices();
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
    std::shared_ptr<IRenderer> renderer =
        cRendererFactory::CreateRenderer(type, static_cast<eShaderModel>(project.m_MinimumShaderModel));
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
};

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

    // Device preset and the low-resources decision.
    const std::string deviceName = params.m_DeviceName.empty() ? "windows" : params.m_DeviceName;
    if (std::shared_ptr<IDeviceTypeInfo> device =
            core->GetPortingManager()->FindDeviceByName(deviceName.c_str()))
    {
        OX_LOG_INFO(kInitialize, 0, "Configuring for \"%s\" device.", device->GetName().c_str());
        core->SetCurrentDevice(device);
    }
    else
        OX_LOG_ERROR(kInitialize, 0, "Device does not match to any known configuration.");
    std::optional<std::string> limit;
    std::optional<vec2> firstMode;
    if (const std::shared_ptr<IDeviceTypeInfo> device = core->GetCurrentDevice())
    {
        if (const char* text = device->GetProperty("LowResourcesResolution"))
            limit = text;
        if (!device->GetDisplayModes().empty())
            firstMode = vec2{static_cast<float>(device->GetDisplayModes().front().m_Width),
                             static_cast<float>(device->GetDisplayModes().front().m_Height)};
    }
    else
        limit = std::string();
    const bool lowResources = DecideLowResources(params, limit, firstMode);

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

    auto json = std::make_shared<CJSONManager>(
        [] { return VellState().m_FileSystem ? VellState().m_FileSystem->GetLanguage() : std::string(); });
    state.m_Json = json;

    SFileSystemServices fileServices;
    fileServices.m_Config = config;
    fileServices.m_Json = json;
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

    std::string startupProject;
    if (!config->GetString("STARTUP_PROJECT", startupProject) || startupProject.empty())
    {
        startupProject = fileSystem->GetProjectFileName();
        config->SetString("STARTUP_PROJECT", startupProject);
    }
    if (!params.m_SimulatedBuild.empty())
        OX_LOG_INFO(kInitialize, 1, "Simulation of build %s failed", params.m_SimulatedBuild.c_str());

    core->ConnectManagers(fileSystem, config.get());
    std::shared_ptr<CNewInput> input = CNewInput::Create();
    state.m_Input = input;

    STextureInfoServices textureServices;
    textureServices.m_FileSystem = fileSystem.get();
    textureServices.m_GatherTextures = [core](const std::string& fileName, std::vector<std::string>& textures)
    { return core->GetResourceGathering().GatherTextures(fileName, textures); };
    state.m_TextureInfo = std::make_shared<CTextureInformationManager>(std::move(textureServices));
    SResourceInfoServices resourceServices;
    resourceServices.m_FileSystem = fileSystem;
    resourceServices.m_LoadProject = [core](std::string_view name)
    { return core->LoadProject(std::string(name)); };
    resourceServices.m_ResolveMovieFile = [core](std::string_view path, std::string& video)
    { return core->GetResourceGathering().ResolveMovieFile(path, video); };
    state.m_ResourceInfo = CResourceInformationManager::Create(std::move(resourceServices));

    FillServices(*core);

    // The pre-read needs the host for the identity; without one there is
    // nobody to tell, and the profiles and host identifier steps are skipped.
    SPreRead project;
    if (state.m_Host != nullptr)
        project = PreReadProject(*core, *fileSystem, startupProject);
    state.m_InitState |= kInitProjectPreRead;

    bool localizeTest = false;
    if (config->GetBool("LOCALIZE_TEST", localizeTest) && localizeTest)
    {
        CVell::SLocalizeTest& test = core->m_LocalizeTest;
        config->GetBool("UseAtlas", test.m_UseAtlas);
        std::string text;
        config->GetString("LOCALIZE_TEST_LANG", text);
        std::vector<std::string> buildLanguages;
        for (uint32_t index = 0; index < fileSystem->GetLanguageCount(); ++index)
            buildLanguages.push_back(fileSystem->GetAvailableLanguage(index));
        test.m_Languages = LocalizeTestLanguages(text, buildLanguages);
        test.m_Enabled = !test.m_Languages.empty();
    }

    SLocaleServices localeServices;
    localeServices.m_FileSystem = fileSystem;
    localeServices.m_Json = json;
    localeServices.m_DeviceDictionaries = [core] { return core->GetPortingManager()->GetDictionaries(); };
    state.m_Locale = CreateLocaleSystem(std::move(localeServices));
    if (state.m_Locale)
        HierarchyServices().m_LocaleHasKey = [](const std::string& key)
        { return VellState().m_Locale && VellState().m_Locale->HasKey(key); };
    if (state.m_Host != nullptr && !params.m_BundleId.empty())
        state.m_Host->SetApplicationName(params.m_BundleId);
    core->m_SpareText = params.m_SpecialMode;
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

    std::string translation;
    if (config->GetString("TRANSLATION_AB_TEST", translation) && !translation.empty())
    {
        OX_LOG_INFO(kInitialize, 1, "Translation Test set to: %s", translation.c_str());
        if (translation == fileSystem->GetLanguage())
            OX_LOG_INFO(kInitialize, 1, "Translation Test: Language %s already set", translation.c_str());
        else
        {
            bool found = false;
            for (uint32_t index = 0; index < fileSystem->GetLanguageCount() && !found; ++index)
                found = fileSystem->GetAvailableLanguage(index) == translation;
            if (found)
            {
                OX_LOG_INFO(kInitialize, 1, "Translation Test: switching language");
                fileSystem->SetLanguage(translation);
            }
            else
                OX_LOG_ERROR(kInitialize, 1, "Translation Test: Language %s not found in build!",
                             translation.c_str());
        }
    }

    // No load information is loaded yet: the default font script at scale 1.
    core->GetFontTable().LoadFonts({}, {}, 1.0f);

    StartRenderer(*core, params, project);

    if (CAudio2Device::CreateInstance(fileSystem, core, 0))
        state.m_AudioDevice = CAudio2Device::GetInstance();
    state.m_InitState |= kInitAudio;

    OX_LOG_WARNING(kInitialize, 3, "Ostra core was created");
    return core;
}

void SVellLifecycle::Finalize()
{
    SVellState& state = VellState();
    ScopedLock lock(state.m_Lock);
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

        CAudio2Device::DestroyInstance();
        state.m_Config.reset();
        state.m_FileSystem.reset();
        state.m_InitState &= ~kInitFileSystem;
        state.m_Locale.reset();
        state.m_Input.reset();
        state.m_TextureInfo.reset();
        state.m_ResourceInfo.reset();

        OX_LOG_INFO(kFinalize, 1, "Finalizing audio...");
        state.m_AudioDevice.reset();
        state.m_InitState &= ~kInitAudio;
        OX_LOG_INFO(kFinalize, 1, "Finalizing renderer...");
        if (state.m_Renderer && RendererFrontEndHooks().m_Finalize)
            RendererFrontEndHooks().m_Finalize(state.m_Renderer);
        state.m_InitState &= ~kInitRenderer;
        state.m_Renderer.reset();
        OX_LOG_INFO(kFinalize, 1, "Finalizing io...");
        OX_LOG_INFO(kFinalize, 1, "Finalizing atlases...");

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
