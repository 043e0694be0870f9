#include "Core/Vell.h"

#include "Atlas/IVellAtlasManager.h"
#include "Audio/Music/MusicManager.h"
#include "Audio/SoundManager.h"
#include "BuildSettings/ResourcesSet.h"
#include "BuildSystem/BuildSystem.h"
#include "BuildSystem/LoadInfo.h"
#include "Cursor/ICursor.h"
#include "Curves/Curve.h"
#include "EventReporter/EventReporter.h"
#include "IO/IIOManager.h"
#include "ImageParser/VellImageParser.h"
#include "Profile/ProfileManager.h"
#include "SchemaAndProperty/DropDownList.h"
#include "SchemaAndProperty/SchemaSelection.h"
#include "XMLParser/XMLFactories.h"

#include "Config/IConfig.h"
#include "Core/CoreServices.h"
#include "Core/DeviceTypeInfo.h"
#include "Core/FontServicesBridge.h"
#include "Core/FontTable.h"
#include "Core/ObjectLibrary.h"
#include "Core/ObjectRegistry.h"
#include "Core/ParticleEffectDocument.h"
#include "Core/PortingManager.h"
#include "Core/Reporting.h"
#include "Core/ResourceGathering.h"
#include "FeaturePack/IFeaturePack.h"
#include "FeaturePack/IReportingService.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyLoadParams.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "Input/ILowLevelInputSource.h"
#include "Localization/ILocaleSystem.h"
#include "Platform/Platform.h"
#include "ProjectObjects/Project.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"
#include "VellState.h"
#include "JSON/IJSONManager.h"

#include "Audio2/AudioDevice.h"
#include "Input/IInput.h"
#include "LowLevel/Renderer.h"
#include "Resources/ResourceInfoManager.h"
#include "Resources/TextureInfoManager.h"

#include <algorithm>
#include <filesystem>

namespace ox
{
SVellState& VellState()
{
    static SVellState state;
    return state;
}

CVell* CVell::Vell()
{
    CVell* core = VellState().m_Core;
    if (core == nullptr)
        OX_LOG_ERROR("ox::CVell::Vell", 1, "Try to get IVell before initialization");
    return core;
}

uint32_t CVell::GetInitState()
{
    return VellState().m_InitState;
}

void CVell::AddFinalizeCallback(void (*callback)())
{
    if (callback != nullptr)
        VellState().m_FinalizeCallbacks.push_back(callback);
}

std::map<std::string, int32_t>& CVell::GetLiveObjectTable()
{
    return VellState().m_LiveObjects;
}

CVell::CVell() : m_UrlHandlers(std::make_unique<CUrlHandlers>())
{
    ConnectManagers({}, nullptr);
}

void CVell::ConnectManagers(const std::shared_ptr<IFileSystem>& fileSystem, IConfig* config)
{
    const auto deviceName = [this] { return m_CurrentDevice ? m_CurrentDevice->GetName() : std::string(); };
    SFontServices fonts;
    fonts.m_FileSystem = fileSystem.get();
    fonts.m_Config = config;
    fonts.m_DeviceName = deviceName;
    fonts.m_LocaleCharacters = [](std::set<uint32_t>& characters)
    {
        if (const std::shared_ptr<ILocaleSystem> locale = VellState().m_Locale)
        {
            CodePointSet used;
            locale->GetUsedCharacters(used);
            characters.insert(used.begin(), used.end());
        }
    };
    fonts.m_LocalizeTest = [this](bool& bake, std::vector<std::string>& languages)
    {
        bake = m_LocalizeTest.m_UseAtlas;
        languages = m_LocalizeTest.m_Languages;
        return m_LocalizeTest.m_Enabled;
    };
    fonts.m_OutputFolder = Util::GetLogFolder();
    m_FontTable = std::make_unique<CFontTable>(std::move(fonts));
    ConnectFontServices(m_FontTable.get(), fileSystem);
    SGatherServices gather;
    gather.m_FileSystem = fileSystem;
    gather.m_DeviceName = deviceName;
    gather.m_MovieFormat = [this]
    {
        const std::shared_ptr<ILoadInfo> loadInfo = GetLoadInfo(true);
        const std::shared_ptr<CBuildSettings_ResSetLoadInfo> resources =
            loadInfo ? loadInfo->GetResSetLoadInfo() : nullptr;
        return resources ? resources->GetTargetFormat().m_Container : -1;
    };
    m_ResourceGathering = std::make_unique<CResourceGathering>(std::move(gather));
}

CVell::~CVell()
{
    constexpr const char* kFunction = "ox::CVell::~CVell";
    OX_LOG_WARNING(kFunction, 2, "Destroying Ostra core");
    OX_LOG_INFO(kFunction, 2, "  List of unfreed objects:");
    std::map<std::string, int32_t>& live = VellState().m_LiveObjects;
    for (const auto& [name, count] : live)
    {
        if (count != 0)
            OX_LOG_ERROR(kFunction, 2, "    %s\t %d objects was not freed", name.c_str(), count);
    }
    live.clear();
    DisconnectFontServices();
    OX_LOG_INFO(kFunction, 3, "Ostra core destroying finished");
    SetCoreFeaturePack({});
}

std::shared_ptr<IFileSystem> CVell::GetFileSystem() const
{
    return VellState().m_FileSystem;
}
std::shared_ptr<IConfig> CVell::GetConfig() const
{
    return VellState().m_Config;
}
std::shared_ptr<IJSONManager> CVell::GetJSONManager() const
{
    return VellState().m_Json;
}
std::shared_ptr<ILocaleSystem> CVell::GetLocaleSystem() const
{
    return VellState().m_Locale;
}
std::shared_ptr<IInput> CVell::GetInput() const
{
    return VellState().m_Input;
}
std::shared_ptr<IAudioDevice> CVell::GetAudioDevice() const
{
    return VellState().m_AudioDevice;
}
std::shared_ptr<CTextureInformationManager> CVell::GetTextureInformationManager() const
{
    return VellState().m_TextureInfo;
}
std::shared_ptr<CResourceInformationManager> CVell::GetResourceInformationManager() const
{
    return VellState().m_ResourceInfo;
}
std::shared_ptr<IIOManager> CVell::GetIOManager() const
{
    return VellState().m_IOManager;
}

std::shared_ptr<ICursor> CVell::GetCursor() const
{
    return VellState().m_Cursor;
}

std::shared_ptr<CCurveManager> CVell::GetCurveManager() const
{
    return VellState().m_Curves;
}

std::shared_ptr<IVellAtlasManager> CVell::GetAtlasManager() const
{
    return VellState().m_Atlas;
}

std::shared_ptr<IEventReporter> CVell::GetEventReporter() const
{
    return VellState().m_EventReporter;
}

std::shared_ptr<CSoundManager> CVell::GetSoundManager() const
{
    return VellState().m_SoundManager;
}

std::shared_ptr<CMusicManager> CVell::GetMusicManager() const
{
    return CMusicManager::GetInstance();
}

std::shared_ptr<CProfileManager> CVell::GetProfileManager() const
{
    return CProfileManager::GetInstance();
}

std::shared_ptr<IBuildSystem> CVell::GetBuildSystem()
{
    if (std::shared_ptr<IBuildSystem> held = m_BuildSystem.lock())
        return held;
    SBuildSystemServices services;
    services.m_Config = GetConfig();
    services.m_FileSystem = VellState().m_FileSystem.get();
    auto buildSystem = std::make_shared<CBuildSystem>(std::move(services));
    m_BuildSystem = buildSystem;
    buildSystem->Initialize();
    return buildSystem;
}

std::shared_ptr<ILoadInfo> CVell::GetLoadInfo(bool loadedOnly) const
{
    if (loadedOnly && (!m_LoadInfo || !m_LoadInfo->IsValid()))
        return {};
    return m_LoadInfo;
}

IHost* CVell::GetHost() const
{
    return VellState().m_Host;
}

std::shared_ptr<IPortingManager> CVell::GetPortingManager()
{
    if (!m_PortingManager)
        m_PortingManager =
            std::make_shared<CPortingManager>([this] { return m_CurrentDevice; }, std::function<bool()>());
    return m_PortingManager;
}

std::shared_ptr<IFeaturePack> CVell::GetFeaturePack() const
{
    return GetCoreFeaturePack();
}

void CVell::SetFeaturePack(const std::shared_ptr<IFeaturePack>& featurePack)
{
    SetCoreFeaturePack(featurePack);
}

int CVell::GetCurrentPlatform() const
{
    return m_CurrentDevice ? m_CurrentDevice->GetPlatform() : -1;
}

std::string CVell::GetCurrentLanguage() const
{
    const std::shared_ptr<IFileSystem> fileSystem = GetFileSystem();
    return fileSystem ? fileSystem->GetLanguage() : std::string();
}

bool CVell::GetUseAtlas() const
{
    const std::shared_ptr<IConfig> config = GetConfig();
    if (!config)
        return false;
    bool useAtlas = false;
    if (!config->GetBool("UseAtlas", useAtlas))
        config->SetBool("UseAtlas", false);
    return useAtlas;
}

void CVell::GetRequestedWindowSize(int32_t& width, int32_t& height) const
{
    width = m_WindowWidth;
    height = m_WindowHeight;
}

std::shared_ptr<CHierarchyObject> CVell::FindObject(const VELL_GUID& guid) const
{
    return ObjectRegistry::FindObject(guid);
}

void CVell::RegisterObject(const CHierarchyObject& object)
{
    ObjectRegistry::RegisterObject(object);
}

void CVell::UnregisterObject(const CHierarchyObject& object)
{
    ObjectRegistry::UnregisterObject(object);
}

void CVell::ReserveGuid(const VELL_GUID& guid)
{
    ObjectRegistry::ReserveGuid(guid);
}

bool CVell::IsGuidRegistered(const VELL_GUID& guid) const
{
    return ObjectRegistry::IsGuidRegistered(guid);
}

void CVell::GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& objects) const
{
    ObjectRegistry::GetAllObjects(objects);
}

void CVell::LockObjectRegistry()
{
    ObjectRegistry::Lock();
}

void CVell::UnlockObjectRegistry()
{
    ObjectRegistry::Unlock();
}

std::shared_ptr<CClassTypeInfo> CVell::FindClassTypeInfo(const std::string& name) const
{
    const CRTTISystem* rtti = CRTTISystem::Get();
    return rtti != nullptr ? rtti->FindTypeByName(name) : nullptr;
}

void CVell::RegisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler)
{
    m_UrlHandlers->Register(handler);
}

void CVell::UnregisterUrlHandler(const std::shared_ptr<IUrlHandler>& handler)
{
    m_UrlHandlers->Unregister(handler);
}

bool CVell::HandleUrl(const std::string& url)
{
    return m_UrlHandlers->HandleUrl(url);
}

void CVell::SetNamedValue(const std::string& name, int32_t value)
{
    static std::map<std::string, int32_t> values;
    if (!name.empty() && value != 0)
        values[name] = value;
}

std::shared_ptr<IXMLNode> CVell::LoadXMLNode(const std::shared_ptr<IStreamReader>& reader) const
{
    return ox::LoadXMLNode(reader);
}

std::shared_ptr<IXMLNode> CVell::CreateXMLNode() const
{
    return ox::CreateXMLNode();
}

std::shared_ptr<CXMLSaxParser> CVell::CreateXMLSaxReader(const std::shared_ptr<IStreamReader>& reader) const
{
    return CreateXMLSaxParser(reader);
}

std::shared_ptr<CDropDownList> CVell::CreateDropDownList(uint32_t typeCode) const
{
    return CDropDownList::MakeShared(typeCode);
}

std::shared_ptr<CSchemaSelection> CVell::CreateSchemaSelection() const
{
    return std::make_shared<CSchemaSelection>();
}

std::shared_ptr<IVellImageParser> CVell::CreateImageParser() const
{
    return std::make_shared<CVellImageParser>(GetFileSystem());
}

bool CVell::LoadSoundDefinitions(const std::string& fileName, int32_t value, int32_t option)
{
    const std::shared_ptr<CSoundManager> sounds = GetSoundManager();
    if (!sounds || Util::GetExtension(fileName) != "snd")
        return false;
    sounds->LoadSoundDefinition(fileName, value, option);
    return true;
}

bool CVell::GatherSoundFiles(const std::string& path, std::vector<std::string>& names,
                             bool platformNames) const
{
    const std::shared_ptr<CSoundManager> sounds = GetSoundManager();
    if (!sounds || Util::GetExtension(path) != "snd")
        return false;
    sounds->GatherSoundFiles(path, names, platformNames);
    return true;
}

std::shared_ptr<CHierarchy> CVell::LoadParticleEffect(const std::string& path, int32_t creationSetting,
                                                      bool constructionFlag) const
{
    const std::shared_ptr<IFileSystem> fileSystem = GetFileSystem();
    if (!fileSystem)
        return {};
    const std::shared_ptr<CCurveManager> curves = GetCurveManager();
    return ParticleEffect::Load(*fileSystem, path, constructionFlag, curves.get(), creationSetting);
}

std::shared_ptr<CHierarchy> CVell::CreateParticleEffect(const std::string& folder,
                                                        const std::string& fileName, int32_t mode) const
{
    return ParticleEffect::Create(folder, fileName, mode);
}

std::shared_ptr<CHierarchy> CVell::LoadParticleEffectFromStream(const std::shared_ptr<IStreamReader>& reader,
                                                                int32_t creationSetting,
                                                                bool constructionFlag) const
{
    const std::shared_ptr<CCurveManager> curves = GetCurveManager();
    return ParticleEffect::LoadFromStream(reader, constructionFlag, curves.get(), creationSetting);
}

void CVell::SaveParticleEffectToStream(const std::shared_ptr<CHierarchy>& hierarchy,
                                       const std::shared_ptr<IStreamWriter>& writer) const
{
    ParticleEffect::SaveToStream(hierarchy, writer);
}

void CVell::SaveParticleEffect(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& folder,
                               const std::string& fileName) const
{
    ParticleEffect::Save(hierarchy, folder, fileName);
}

std::shared_ptr<CHierarchy> CVell::CreateHierarchy(std::string_view name, bool editMode) const
{
    return CHierarchy::Create(name, editMode);
}

std::shared_ptr<CHierarchyObject> CVell::LoadProject(const std::string& fileName, int32_t mapCreation,
                                                     bool projectFlag)
{
    constexpr const char* kFunction = "ox::CVell::LoadProject";
    // Hierarchies construct their objects as they are added whatever the
    // creation value; it is recorded on the hierarchy and the project, which
    // hands it to every map hierarchy it makes.
    const auto creationValue = static_cast<uint32_t>(mapCreation);
    if (fileName.size() <= 6)
    {
        OX_LOG_ERROR(kFunction, 0, "Project file name too short ! name='%s' , size=%d", fileName.c_str(),
                     static_cast<int>(fileName.size()));
        return {};
    }
    // Named as the text load names it, so the root (named after its
    // hierarchy) answers the same whichever form was read.
    std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(Util::GetFileBaseName(fileName), projectFlag);
    if (!hierarchy)
        return {};
    hierarchy->SetLoadFlags(creationValue);
    const std::string binaryName = fileName.substr(0, fileName.size() - 7) + "binproj";
    const std::shared_ptr<IFileSystem> fileSystem = GetFileSystem();
    SHierarchyLoadParams params;
    if (fileSystem && fileSystem->FileExists(binaryName))
    {
        OX_LOG_INFO(kFunction, 3, "Loading binary project file");
        hierarchy->LoadFromStream(std::string_view(binaryName), true, params);
    }
    else
        hierarchy->Load(fileName, true, params);
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(hierarchy->GetRoot());
    if (!project)
        return {};
    const std::shared_ptr<CHierarchyObjectCollection> projects =
        hierarchy->FindObjects(CProject::GetStaticTypeInfoRaw());
    if (!projects || projects->GetCount() != 1)
    {
        OX_LOG_ERROR(kFunction, 1,
                     "Project loading error. More than one CProject object in project hierarchy.");
        return {};
    }
    if (const std::shared_ptr<CEventReporter> reporter = VellState().m_EventReporter)
        reporter->SetProject(project);
    project->SetHierarchyLoadFlags(creationValue);
    hierarchy->BeginPlay();
    // A closed project finalised its hierarchy: nothing to keep of it.
    std::erase_if(m_ProjectHierarchies,
                  [](const std::shared_ptr<CHierarchy>& held) { return !held->IsInitialized(); });
    m_ProjectHierarchies.push_back(hierarchy);
    return project;
}

float CVell::GetDPI() const
{
    constexpr float kDefaultDpi = 96.0f;
    if (m_DeviceOverridden)
    {
        const char* text = m_CurrentDevice ? m_CurrentDevice->GetProperty("DPI") : nullptr;
        if (text == nullptr)
            return kDefaultDpi;
        float dpi = 0.0f;
        return Util::TryParseFloat(text, dpi) ? dpi : 0.0f;
    }
    const std::shared_ptr<IInput> input = GetInput();
    const std::shared_ptr<ILowLevelInputSource> source = input ? input->GetLowLevelInputSource() : nullptr;
    return source ? source->GetDpi() : kDefaultDpi;
}

bool CVell::LoadExternalObjectsLibrary(LibraryFactory factory)
{
    if (factory == nullptr)
        return false;
    std::shared_ptr<IObjectLibrary> library;
    factory(this, library);
    return LoadExternalObjectsStaticLibrary(library);
}

bool CVell::LoadExternalObjectsStaticLibrary(const std::shared_ptr<IObjectLibrary>& library)
{
    constexpr const char* kFunction = "ox::CVell::LoadExternalObjectsStaticLibrary";
    if (!library)
        return false;
    OX_LOG_INFO(kFunction, 1, "Objects static library loaded %s!", library->GetName().c_str());
    m_Libraries.push_back(SLibrary{{}, {}, library, {}});
    // A static library's classes registered with the executable's own.
    OX_LOG_INFO(kFunction, 3, "Refresh BuildClasses");
    OX_LOG_INFO(kFunction, 3, "Refresh BuildClasses Done");
    return true;
}

bool CVell::CanUnloadObjectsLibrary(const std::string& name) const
{
    const auto found = std::find_if(m_Libraries.begin(), m_Libraries.end(),
                                    [&](const SLibrary& library) { return library.m_Name == name; });
    if (found == m_Libraries.end() || found->m_Classes.empty())
        return false;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    ObjectRegistry::GetAllObjects(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        for (const CTypeInfo* type = object->GetTypeInfoRaw(); type != nullptr; type = type->GetSuperRaw())
        {
            if (std::find(found->m_Classes.begin(), found->m_Classes.end(), type->GetName()) !=
                found->m_Classes.end())
                return false;
        }
    }
    return true;
}

bool CVell::ReloadExternalObjectsLibraries()
{
    if (m_Libraries.empty())
        return false;
    struct SWork
    {
        std::string m_Path;
        std::string m_Replacement;
    };
    std::vector<SWork> work;
    for (auto library = m_Libraries.rbegin(); library != m_Libraries.rend(); ++library)
    {
        SWork entry{library->m_Path, {}};
        if (CanUnloadObjectsLibrary(library->m_Name))
        {
            const std::string fresh = MakeHotLibraryPath(library->m_Path);
            std::error_code error;
            if (std::filesystem::exists(fresh, error))
                entry.m_Replacement = fresh;
        }
        work.push_back(std::move(entry));
    }
    UnloadExternalObjectsLibraries();
    bool moved = false;
    for (auto entry = work.rbegin(); entry != work.rend(); ++entry)
    {
        if (entry->m_Replacement.empty())
            continue;
        // Renaming over the old file replaces it in one step: a failed rename
        // leaves the old library in place instead of none at all.
        std::error_code error;
        std::filesystem::rename(entry->m_Replacement, entry->m_Path, error);
        if (error)
            OX_LOG_ERROR("ox::CVell::ReloadExternalObjectsLibraries", 0, "Cannot move %s to %s: %s",
                         entry->m_Replacement.c_str(), entry->m_Path.c_str(), error.message().c_str());
        moved = moved || !error;
    }
    // The moved libraries may declare other custom types: the registry
    // reloads them and every object built on one rebuilds itself.
    if (moved)
    {
        if (CRTTISystem* rtti = CRTTISystem::Get())
            rtti->ReloadCustomTypes();
    }
    return moved;
}

void CVell::UnloadExternalObjectsLibraries()
{
    while (!m_Libraries.empty())
        m_Libraries.pop_back();
}
} // namespace ox
