#include "BuildSettings/BuildSettingsBuild.h"

#include "BuildSettings/BuildSettingsNodes.h"
#include "BuildSettings/ResourcesSet.h"
#include "RTTI/RttiSystem.h"
#include "SettingsDeclare.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_Parameters, "CBuildSettings_Parameters", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_Build, "CBuildSettings_Build", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_LoadInfo, "CBuildSettings_LoadInfo", 0)

namespace
{
constexpr const char* kParameters = "Parameters";
constexpr const char* kTracking = "Tracking";

// The referred object when it lives and its class is the named one or derives
// from it; empty while that class is not registered.
std::shared_ptr<CHierarchyObject> LockAsClass(const base_reference_ptr& reference, const char* className)
{
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(className, true);
    if (!type)
        return nullptr;
    return ostra_dynamic_cast<CHierarchyObject>(reference.LockAs(type.get()));
}
} // namespace

// ---- Parameters ----------------------------------------------------------------------

CBuildSettings_Parameters::CBuildSettings_Parameters()
    : m_SurveyUrlKey("url_survey"), m_Languages("all"), m_Publisher("WB"),
      m_PackagesSavePath("ostrabuild/packs/")
{
}

bool CBuildSettings_Parameters::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Parameters;
    const uint32_t list = BSF_PICKED_FROM_LIST;
    OX_SETTINGS_FIELD(type, C, m_IncludedGameContents, kParameters, "", "Included Game Contents", list);
    OX_SETTINGS_FIELD(type, C, m_Survey, kParameters, "", "Survey", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_SurveyUrlKey, kParameters, "", "Survey URL Key", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_LocKit, kParameters, "", "Loc Kit", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_FinalQuality, kParameters, "", "Final quality", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_Languages, kParameters, "", "Languages", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_Publisher, kParameters, "", "Publisher", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_PackagesSavePath, kParameters, "", "Packages save path", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_EnableBuildCache, kParameters, "", "Enable build cache", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_ResourcesUnpacked, kParameters, "", "Resources unpacked", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_StrategyGuide, kParameters, "", "Strategy guide", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_LandingPage, kParameters, "", "Landing page", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_EngagementScreen, kParameters, "", "Engagement screen", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_RateMyAppMode, kParameters, "", "Rate My App Mode", list | BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_ShowRateDialog, kParameters, "", "Show Rate Dialog", list | BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_DefaultGamepadButtonsLayout, kParameters, "",
                      "Default Gamepad Buttons Layout", list | BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_ContentProvider, kParameters, "", "Content Provider", 0);
    OX_SETTINGS_FIELD(type, C, m_EnableTracking, kTracking, "", "Enable Tracking", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_TrackingAppId, kTracking, "", "Tracking App ID", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_TrackingPercentage, kTracking, "", "Tracking Percentage", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_TrackingPeriod, kTracking, "", "Tracking Period", BSF_SETTING);
    return true;
}

std::shared_ptr<CHierarchyObject> CBuildSettings_Parameters::GetLandingPage() const
{
    return LockAsClass(m_LandingPage, "CProject_LandingPage");
}

std::shared_ptr<CHierarchyObject> CBuildSettings_Parameters::GetEngagementScreen() const
{
    return LockAsClass(m_EngagementScreen, "CProject_Hierarchy");
}

// ---- Build -----------------------------------------------------------------------------

bool CBuildSettings_Build::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Build;
    const uint32_t listed = BSF_PICKED_FROM_LIST | BSF_SETTING;
    OX_SETTINGS_FIELD(type, C, m_Platform, "", "", "Platform", listed);
    OX_SETTINGS_FIELD(type, C, m_MultivalueGroups, "", "", "Multivalue Groups", listed);
    OX_SETTINGS_FIELD(type, C, m_ResourcesSetsGroup, "", "", "Resources Sets Group", BSF_SETTING);
    return true;
}

void CBuildSettings_Build::OnPropertyChange(const CClassField& field)
{
    if (IsField(field, "", "Resources Sets Group"))
    {
        m_ResourcesSetsGroup.lock();
    }
    Super::OnPropertyChange(field);
}

std::shared_ptr<CBuildSettings_ResSetGroup> CBuildSettings_Build::GetResourceSetsGroup() const
{
    return m_ResourcesSetsGroup.lock();
}

void CBuildSettings_Build::SetResourceSetsGroup(const std::shared_ptr<CBuildSettings_ResSetGroup>& group)
{
    m_ResourcesSetsGroup = reference_ptr<CBuildSettings_ResSetGroup>(group);
}

std::shared_ptr<CBuildSettings_ResourcesSet> CBuildSettings_Build::GetResourcesSet(std::string_view name)
{
    std::shared_ptr<CBuildSettings_ResSetGroup> group = m_ResourcesSetsGroup.lock();
    if (!group)
        return nullptr;
    if (auto set = ostra_dynamic_cast<CBuildSettings_ResourcesSet>(group->FindChild(name)))
        return set;
    if (name == "default")
    {
        auto created = ostra_dynamic_cast<CBuildSettings_ResourcesSet>(
            group->CreateChildObject("CBuildSettings_ResourcesSet", "default"));
        if (created)
            created->ApplyPlatformDefaults();
        return created;
    }
    OX_LOG_ERROR("ox::CBuildSettings_Build::GetResourcesSet", 1, "Resources Set not found");
    return nullptr;
}

uint32_t CBuildSettings_Build::GetResourcesSetCount() const
{
    std::shared_ptr<CBuildSettings_ResSetGroup> group = m_ResourcesSetsGroup.lock();
    if (!group)
        return 0;
    uint32_t count = 0;
    for (CHierarchyObject* child : group->GetChildren())
    {
        count += ostra_dynamic_cast<CBuildSettings_ResourcesSet>(child) != nullptr;
    }
    return count;
}

std::shared_ptr<CBuildSettings_ResourcesSet>
CBuildSettings_Build::GetResourcesSetByIndex(uint32_t index) const
{
    std::shared_ptr<CBuildSettings_ResSetGroup> group = m_ResourcesSetsGroup.lock();
    return group ? ostra_dynamic_cast<CBuildSettings_ResourcesSet>(group->GetChild(index)) : nullptr;
}

std::shared_ptr<CBuildSettings_ResourcesSet>
CBuildSettings_Build::FindResourcesSetForDevice(std::string_view deviceName) const
{
    std::shared_ptr<CBuildSettings_ResSetGroup> group = m_ResourcesSetsGroup.lock();
    if (!group)
        return nullptr;
    std::vector<CBuildSettings_ResourcesSet*> sets;
    group->WalkSubtree(
        [&sets](CHierarchyObject& node)
        {
            if (auto* set = ostra_dynamic_cast<CBuildSettings_ResourcesSet>(&node))
                sets.push_back(set);
        });
    if (sets.empty())
        return nullptr;
    CBuildSettings_ResourcesSet* chosen = sets.back();
    for (CBuildSettings_ResourcesSet* set : sets)
    {
        const std::vector<std::string>& devices = set->GetSupportedDevices();
        if (std::find(devices.begin(), devices.end(), deviceName) != devices.end())
        {
            chosen = set;
            break;
        }
    }
    return ostra_dynamic_cast<CBuildSettings_ResourcesSet>(chosen->GetSelf());
}

bool CBuildSettings_Build::HasHDResourcesSet() const
{
    const uint32_t count = GetResourcesSetCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CBuildSettings_ResourcesSet> set = GetResourcesSetByIndex(i);
        if (set && set->SupportsHDDevice())
            return true;
    }
    return false;
}

// ---- Load information --------------------------------------------------------------------

bool CBuildSettings_LoadInfo::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_LoadInfo;
    OX_SETTINGS_FIELD(type, C, m_LangPackages, "", "", "Lang Packages", BSF_HIDDEN);
    return true;
}

void CBuildSettings_LoadInfo::GetLanguagePackages(std::map<std::string, std::vector<std::string>>& out) const
{
    out.clear();
    std::vector<std::string> parts;
    for (const std::string& entry : m_LangPackages)
    {
        Util::Split(entry, parts, ";", true, true);
        if (parts.size() < 2)
            continue;
        out[parts.front()] = std::vector<std::string>(parts.begin() + 1, parts.end());
    }
}
} // namespace ox
