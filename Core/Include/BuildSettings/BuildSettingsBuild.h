#pragma once

// One build of a project: its game-wide parameters, its platform and
// multivalue groups and the group of resources sets it uses; and the same
// build as the running game loads it, with the packages of each language.

#include "BuildSettings/BuildSettings.h"
#include "RTTI/ReferencePtr.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ox
{
class CBuildSettings_ResSetGroup;
class CBuildSettings_ResourcesSet;

// Game-wide parameters of a build.
class CBuildSettings_Parameters : public CBuildSettings
{
    OX_RTTI_CLASS(CBuildSettings_Parameters, CBuildSettings)
public:
    CBuildSettings_Parameters();

    // The referred project entry, empty when unset, gone or of another class
    // ("CProject_LandingPage", "CProject_Hierarchy").
    std::shared_ptr<CHierarchyObject> GetLandingPage() const;
    std::shared_ptr<CHierarchyObject> GetEngagementScreen() const;
    int32_t GetDefaultGamepadButtonsLayout() const { return m_DefaultGamepadButtonsLayout; }
    int32_t GetRateMyAppMode() const { return m_RateMyAppMode; }
    int32_t GetShowRateDialog() const { return m_ShowRateDialog; }
    bool IsLocKit() const { return m_LocKit; }

private:
    // The project entries are referred to by their base class until the
    // project classes exist; the getters check the class by name.
    std::vector<reference_ptr<CHierarchyObject>> m_IncludedGameContents;
    bool m_Survey = false;
    std::string m_SurveyUrlKey;
    bool m_LocKit = false;
    bool m_FinalQuality = true;
    std::string m_Languages;
    std::string m_Publisher;
    std::string m_PackagesSavePath;
    bool m_EnableBuildCache = false;
    bool m_ResourcesUnpacked = false;
    bool m_StrategyGuide = true;
    reference_ptr<CHierarchyObject> m_LandingPage;
    reference_ptr<CHierarchyObject> m_EngagementScreen;
    int32_t m_RateMyAppMode = 0;
    int32_t m_ShowRateDialog = 0;
    int32_t m_DefaultGamepadButtonsLayout = 2;
    reference_ptr<CHierarchyObject> m_ContentProvider;
    bool m_EnableTracking = false;
    std::string m_TrackingAppId;
    int32_t m_TrackingPercentage = 0;
    int32_t m_TrackingPeriod = 0;
};

class CBuildSettings_Build : public CBuildSettings_Parameters
{
    OX_RTTI_CLASS(CBuildSettings_Build, CBuildSettings_Parameters)
public:
    bool CanBeRenamed() const override { return true; }
    bool CanBeDeleted() const override { return true; }
    // A new "Resources Sets Group" is resolved at once.
    void OnPropertyChange(const CClassField& field) override;

    std::shared_ptr<CBuildSettings_ResSetGroup> GetResourceSetsGroup() const;
    void SetResourceSetsGroup(const std::shared_ptr<CBuildSettings_ResSetGroup>& group);
    int32_t GetPlatform() const { return m_Platform; }
    void SetPlatform(int32_t platform) { m_Platform = platform; }
    std::vector<std::string> GetMultivalueGroups() const { return m_MultivalueGroups; }
    void SetMultivalueGroups(std::vector<std::string> groups) { m_MultivalueGroups = std::move(groups); }

    // The group's resources set of that name. A missing "default" set is
    // created with the platform defaults; any other missing name is logged.
    std::shared_ptr<CBuildSettings_ResourcesSet> GetResourcesSet(std::string_view name);
    // The number of the group's children that are resources sets.
    uint32_t GetResourcesSetCount() const;
    // The group's child at the index when it is a resources set.
    std::shared_ptr<CBuildSettings_ResourcesSet> GetResourcesSetByIndex(uint32_t index) const;
    // The first resources set below the group (depth first, parents first)
    // that lists the device; else the last one found.
    std::shared_ptr<CBuildSettings_ResourcesSet> FindResourcesSetForDevice(std::string_view deviceName) const;
    // Some resources set supports a device whose preset is "HD".
    bool HasHDResourcesSet() const;

private:
    int32_t m_Platform = BP_WINDOWS;
    std::vector<std::string> m_MultivalueGroups;
    reference_ptr<CBuildSettings_ResSetGroup> m_ResourcesSetsGroup;
};

// A build as the running game loads it.
class CBuildSettings_LoadInfo : public CBuildSettings_Build
{
    OX_RTTI_CLASS(CBuildSettings_LoadInfo, CBuildSettings_Build)
public:
    // Language -> its package names, from the "Lang Packages" entries
    // ("language;package;package..."); a later entry of a language replaces
    // an earlier one, an entry without packages is skipped.
    void GetLanguagePackages(std::map<std::string, std::vector<std::string>>& out) const;

private:
    std::vector<std::string> m_LangPackages;
};
} // namespace ox
