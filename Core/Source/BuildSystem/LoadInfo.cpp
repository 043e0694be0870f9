#include "BuildSystem/LoadInfo.h"

#include "BuildSettings/BuildSettingsBuild.h"
#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/BuildSettingsServices.h"
#include "BuildSettings/ResourcesSet.h"
#include "HierarchyAndObjects/Hierarchy.h"

#include <algorithm>
#include <map>

namespace ox
{
namespace
{
// The reason given when the owner lets go of the whole hierarchy.
constexpr uint32_t kLoadInfoFinalizeReason = 1;

bool Lists(const std::vector<std::string>& devices, std::string_view device)
{
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}
} // namespace

CLoadInfo::CLoadInfo(SLoadInfoServices services) : m_Services(std::move(services)) {}

CLoadInfo::~CLoadInfo()
{
    m_ResSetLoadInfo.reset();
    m_LoadInfo.reset();
    FinalizeHierarchy();
}

void CLoadInfo::FinalizeHierarchy()
{
    if (m_Hierarchy && m_Hierarchy->IsInitialized())
        m_Hierarchy->Finalize(kLoadInfoFinalizeReason);
}

bool CLoadInfo::IsValid() const
{
    return m_Hierarchy && m_LoadInfo && m_ResSetLoadInfo;
}

bool CLoadInfo::Load(const std::shared_ptr<IStreamReader>& reader)
{
    m_LoadInfo.reset();
    m_ResSetLoadInfo.reset();
    FinalizeHierarchy();

    const SDevicePreset* device = m_Services.m_CurrentDevice ? m_Services.m_CurrentDevice() : nullptr;
    if (!device)
        return false;
    std::string deviceName = device->m_Name;
    if (m_Services.m_StandardDefinition && m_Services.m_StandardDefinition())
    {
        if (const std::string* standard = device->FindProperty("SDDevice"))
            deviceName = *standard;
    }

    if (reader)
    {
        m_Hierarchy = CHierarchy::Create("", false, false);
        m_Hierarchy->LoadFromStream(reader, false);
        CHierarchyObject* root = m_Hierarchy->GetRootRaw();
        if (root && root->GetChildCount() > 0)
            m_LoadInfo = ostra_dynamic_cast<CBuildSettings_LoadInfo>(root->GetChild(0));
    }
    if (m_LoadInfo)
        m_ResSetLoadInfo = ostra_dynamic_cast<CBuildSettings_ResSetLoadInfo>(
            m_LoadInfo->FindResourcesSetForDevice(deviceName));
    return IsValid();
}

bool CLoadInfo::ConvertBuild(const std::shared_ptr<CBuildSettings_Build>& build)
{
    if (!build)
        return false;
    m_LoadInfo.reset();
    m_ResSetLoadInfo.reset();
    FinalizeHierarchy();
    m_Hierarchy = CHierarchy::Create("", true, true);
    std::shared_ptr<CHierarchyObject> root = m_Hierarchy->GetRoot();

    auto copy = ostra_dynamic_cast<CBuildSettings_Build>(m_Hierarchy->CloneObject(build, root));
    if (!copy)
        return false;
    m_LoadInfo = ostra_dynamic_cast<CBuildSettings_LoadInfo>(
        m_Hierarchy->ChangeObjectClass(copy, "CBuildSettings_LoadInfo"));
    if (!m_LoadInfo)
        return false;

    std::shared_ptr<CBuildSettings_ResSetGroup> group = build->GetResourceSetsGroup();
    if (!group)
        return true;
    auto groupCopy = ostra_dynamic_cast<CBuildSettings_ResSetGroup>(m_Hierarchy->CloneObject(group, root));
    if (!groupCopy)
        return true;
    m_LoadInfo->SetResourceSetsGroup(groupCopy);
    // Class changes replace the children in place: walk a copy of the list.
    std::vector<std::shared_ptr<CHierarchyObject>> sets;
    for (uint32_t i = 0; i < groupCopy->GetChildCount(); ++i)
        sets.push_back(groupCopy->GetChild(i));
    for (const std::shared_ptr<CHierarchyObject>& set : sets)
    {
        if (!ostra_dynamic_cast<CBuildSettings_ResourcesSet>(set))
            return false;
        if (!ostra_dynamic_cast<CBuildSettings_ResSetLoadInfo>(
                m_Hierarchy->ChangeObjectClass(set, "CBuildSettings_ResSetLoadInfo")))
            return false;
    }
    return true;
}

bool CLoadInfo::CreateFromBuild(const std::shared_ptr<CBuildSettings_Build>& build, std::string_view device,
                                std::string_view /*language*/)
{
    if (!ConvertBuild(build))
        return false;
    const std::string_view deviceName = device.empty() ? std::string_view("windows") : device;
    const uint32_t count = m_LoadInfo->GetResourcesSetCount();
    if (count == 0)
        return false;
    std::shared_ptr<CBuildSettings_ResourcesSet> chosen;
    for (uint32_t i = 0; i < count; ++i)
    {
        chosen = m_LoadInfo->GetResourcesSetByIndex(i);
        if (chosen && Lists(chosen->GetSupportedDevices(), deviceName))
            break;
    }
    m_ResSetLoadInfo = ostra_dynamic_cast<CBuildSettings_ResSetLoadInfo>(chosen);
    return m_ResSetLoadInfo != nullptr;
}

void CLoadInfo::GetPackages(SLoadInfoPackages& out) const
{
    out = SLoadInfoPackages();
    if (!m_ResSetLoadInfo)
        return;
    const CBuildSettings_ResSetLoadInfo& set = *m_ResSetLoadInfo;
    out.m_Packages = set.GetPackages();
    out.m_LocPackages = set.GetLocPackages();
    for (const std::string& part : m_GameParts)
    {
        for (std::string& package : set.GetGamePartPackages(part))
            out.m_GamePartPackages.push_back(std::move(package));
        for (std::string& package : set.GetGamePartLocPackages(part))
            out.m_GamePartLocPackages.push_back(std::move(package));
    }
}

void CLoadInfo::GetLanguagePackages(std::vector<SLanguagePackages>& out) const
{
    out.clear();
    if (!m_LoadInfo)
        return;
    std::map<std::string, std::vector<std::string>> languages;
    m_LoadInfo->GetLanguagePackages(languages);
    for (auto& [language, packages] : languages)
        out.push_back({language, std::move(packages)});
}

bool CLoadInfo::GetTextFiles(std::vector<std::string>& out) const
{
    if (!IsValid())
        return false;
    out = m_ResSetLoadInfo->GetTextFileList();
    return true;
}
} // namespace ox
