#pragma once

// The plain nodes of a build-settings tree: the containers of resources-set
// groups and of builds, a group of resources sets for one target platform,
// the deployment step and one resources folder.

#include "BuildSettings/BuildSettings.h"

#include <string>
#include <vector>

namespace ox
{
// Holds one CBuildSettings_ResSetGroup per build.
class CBuildSettings_ResSetDefinitions : public CBuildSettings
{
    OX_RTTI_CLASS(CBuildSettings_ResSetDefinitions, CBuildSettings)
public:
    void GetCreatableChildren(std::vector<SCreatableChild>& out) const override;
};

// The resources sets of one target platform.
class CBuildSettings_ResSetGroup : public CBuildSettings
{
    OX_RTTI_CLASS(CBuildSettings_ResSetGroup, CBuildSettings)
public:
    void GetCreatableChildren(std::vector<SCreatableChild>& out) const override;
    bool CanBeRenamed() const override { return true; }
    bool CanBeDeleted() const override { return true; }
    bool CanBeCopied() const override { return true; }

    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    void SetTargetPlatform(int32_t platform) { m_TargetPlatform = platform; }

private:
    int32_t m_TargetPlatform = BP_WINDOWS;
};

// Holds the builds and the project's multivalue groups.
class CBuildSettings_BuildDefinitions : public CBuildSettings
{
    OX_RTTI_CLASS(CBuildSettings_BuildDefinitions, CBuildSettings)
public:
    CBuildSettings_BuildDefinitions();
    void GetCreatableChildren(std::vector<SCreatableChild>& out) const override;

    const std::vector<std::string>& GetMultivalueGroups() const { return m_MultivalueGroups; }

private:
    std::vector<std::string> m_MultivalueGroups;
};

// Files to copy and the build script with its targets.
class CBuildSettings_Deployment : public CBuildSettings
{
    OX_RTTI_CLASS(CBuildSettings_Deployment, CBuildSettings)
private:
    std::vector<std::string> m_FilesToCopy;
    std::string m_NantFile;
    std::vector<std::string> m_NantTargets;
};

// One resources folder.
class CBuildSettings_ResourcesLocation : public CBuildSettings
{
    OX_RTTI_CLASS(CBuildSettings_ResourcesLocation, CBuildSettings)
public:
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};
} // namespace ox
