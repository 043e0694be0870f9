// The reflected declarations of the plain settings nodes. The field names are
// saved keys, so they never change (misspellings included).

#include "BuildSettings/BuildSettingsNodes.h"

#include "SettingsDeclare.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_ResSetDefinitions, "CBuildSettings_ResSetDefinitions", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_ResSetGroup, "CBuildSettings_ResSetGroup", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_BuildDefinitions, "CBuildSettings_BuildDefinitions", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_Deployment, "CBuildSettings_Deployment", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_ResourcesLocation, "CBuildSettings_ResourcesLocation", 0)

bool CBuildSettings_ResSetDefinitions::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CBuildSettings_ResSetDefinitions::GetCreatableChildren(std::vector<SCreatableChild>& out) const
{
    out.push_back({"CBuildSettings_ResSetGroup", "Resources Sets Group"});
}

bool CBuildSettings_ResSetGroup::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_ResSetGroup;
    OX_SETTINGS_FIELD(type, C, m_TargetPlatform, "", "", "Target platform",
                      BSF_PICKED_FROM_LIST | BSF_SETTING);
    return true;
}

void CBuildSettings_ResSetGroup::GetCreatableChildren(std::vector<SCreatableChild>& out) const
{
    out.push_back({"CBuildSettings_ResourcesSet", "Resources Set"});
}

CBuildSettings_BuildDefinitions::CBuildSettings_BuildDefinitions()
    : m_MultivalueGroups{"Tablet", "Smallscreen"}
{
}

bool CBuildSettings_BuildDefinitions::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_BuildDefinitions;
    OX_SETTINGS_FIELD(type, C, m_MultivalueGroups, "", "", "Multivalue Groups", BSF_SETTING);
    return true;
}

void CBuildSettings_BuildDefinitions::GetCreatableChildren(std::vector<SCreatableChild>& out) const
{
    out.push_back({"CBuildSettings_Build", "Build"});
}

bool CBuildSettings_Deployment::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_Deployment;
    OX_SETTINGS_FIELD(type, C, m_FilesToCopy, "", "", "Files to copy", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_NantFile, "", "", "Nant file", BSF_SETTING);
    OX_SETTINGS_FIELD(type, C, m_NantTargets, "", "", "Nant targets", BSF_SETTING);
    return true;
}

bool CBuildSettings_ResourcesLocation::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_ResourcesLocation;
    OX_SETTINGS_FIELD(type, C, m_Path, "", "", "Path", 0);
    return true;
}
} // namespace ox
