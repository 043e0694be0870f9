#include "BuildSystem/BuildSystem.h"

#include "BuildSettings/BuildSettingsBuild.h"
#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/ResourcesSet.h"
#include "Config/IConfig.h"
#include "FileSystem/IFileSystem.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

namespace ox
{
namespace
{
constexpr const char* kRootName = "BuildSystemConfiguration";
constexpr const char* kResourcesSetsDefinitions = "ResourcesSetsDefinitons";
constexpr const char* kBuildsDefinitions = "BuildsDefinitons";
// The extension word of the project file name ("vellproject") that the
// definitions file name replaces.
constexpr size_t kProjectExtensionLength = 11;
constexpr uint32_t kFinalizeReason = 1;
} // namespace

CBuildSystem::CBuildSystem(SBuildSystemServices services) : m_Services(std::move(services)) {}

CBuildSystem::~CBuildSystem()
{
    if (m_Initialized && m_Hierarchy && m_Hierarchy->IsInitialized())
        m_Hierarchy->Finalize(kFinalizeReason);
}

void CBuildSystem::Initialize()
{
    if (m_Initialized)
        return;
    std::string project;
    if (!m_Services.m_Config || !m_Services.m_Config->GetString("STARTUP_PROJECT", project) ||
        project.size() < kProjectExtensionLength)
    {
        OX_LOG_ERROR("ox::CBuildSystem::Initialize", 1, "STARTUP_PROJECT not set");
        return;
    }
    m_FileName = project.substr(0, project.size() - kProjectExtensionLength) + "ostrabuilds";
    m_Hierarchy = CHierarchy::Create("", true, false);

    IFileSystem* files = m_Services.m_FileSystem;
    if (!files || !files->FileExists(m_FileName))
    {
        CreateDefaultConfiguration(*m_Hierarchy);
        m_Hierarchy->Save(m_FileName, files ? files->GetRootOfFile(project) : std::string());
    }
    else
    {
        m_Hierarchy->Load(m_FileName, true);
        if (std::shared_ptr<CHierarchyObject> root = m_Hierarchy->GetRoot())
        {
            m_ResourcesSetsDefinitions = ostra_dynamic_cast<CBuildSettings_ResSetDefinitions>(
                root->FindChild(kResourcesSetsDefinitions));
            m_BuildsDefinitions =
                ostra_dynamic_cast<CBuildSettings_BuildDefinitions>(root->FindChild(kBuildsDefinitions));
        }
    }
    m_Initialized = true;
}

void CBuildSystem::CreateDefaultConfiguration(CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyObject> root = hierarchy.CreateObject(kRootName, "CHierarchyRoot", nullptr);
    hierarchy.SetName(kRootName);
    if (!root)
        return;
    root->SetName(kRootName);
    m_ResourcesSetsDefinitions = ostra_dynamic_cast<CBuildSettings_ResSetDefinitions>(
        root->CreateChildObject("CBuildSettings_ResSetDefinitions", kResourcesSetsDefinitions));
    m_BuildsDefinitions = ostra_dynamic_cast<CBuildSettings_BuildDefinitions>(
        root->CreateChildObject("CBuildSettings_BuildDefinitions", kBuildsDefinitions));
}

std::shared_ptr<IHierarchy> CBuildSystem::GetHierarchy()
{
    return m_Hierarchy;
}

void CBuildSystem::Save()
{
    if (m_Hierarchy)
        m_Hierarchy->Save(m_FileName, "");
}

std::shared_ptr<CBuildSettings_Build> CBuildSystem::GetBuild(std::string_view name)
{
    std::shared_ptr<CBuildSettings_BuildDefinitions> builds = m_BuildsDefinitions.lock();
    if (!builds || !m_Hierarchy)
        return nullptr;
    if (auto build = ostra_dynamic_cast<CBuildSettings_Build>(builds->FindChild(name)))
        return build;
    if (Util::StartsWith(name, "default") || Util::StartsWith(name, "-Default-"))
        return CreateBuild(name);
    return nullptr;
}

std::shared_ptr<CBuildSettings_Build> CBuildSystem::CreateBuild(std::string_view name)
{
    std::shared_ptr<CBuildSettings_BuildDefinitions> builds = m_BuildsDefinitions.lock();
    std::shared_ptr<CBuildSettings_ResSetDefinitions> sets = m_ResourcesSetsDefinitions.lock();
    if (!builds || !sets)
        return nullptr;
    auto build =
        ostra_dynamic_cast<CBuildSettings_Build>(builds->CreateChildObject("CBuildSettings_Build", name));
    if (!build)
        return nullptr;
    build->SetPlatform(name == "default_mac" ? BP_MACOSX : BP_WINDOWS);
    build->SetMultivalueGroups({});
    build->ApplyPlatformDefaults();

    auto group = ostra_dynamic_cast<CBuildSettings_ResSetGroup>(
        sets->CreateChildObject("CBuildSettings_ResSetGroup", name));
    if (!group)
        return build;
    group->SetTargetPlatform(build->GetPlatform());
    group->CreateChildObject("CBuildSettings_ResourcesSet", "all");
    build->SetResourceSetsGroup(group);
    if (std::shared_ptr<CBuildSettings_ResourcesSet> all = build->GetResourcesSet("all"))
        all->ApplyPlatformDefaults();
    return build;
}

void CBuildSystem::GetBuildNames(std::vector<std::string>& out)
{
    out.clear();
    std::shared_ptr<CBuildSettings_BuildDefinitions> builds = m_BuildsDefinitions.lock();
    if (!builds)
        return;
    for (CHierarchyObject* child : builds->GetChildren())
        out.push_back(child->GetName());
}

void CBuildSystem::GetMultivalueGroups(std::vector<std::string>& out)
{
    out.clear();
    if (std::shared_ptr<CBuildSettings_BuildDefinitions> builds = m_BuildsDefinitions.lock())
        out = builds->GetMultivalueGroups();
}
} // namespace ox
