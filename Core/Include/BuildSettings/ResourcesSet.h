#pragma once

// A complete resources set, and the same set as the running game loads it
// with the packages it is made of.

#include "BuildSettings/VideoSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CBuildSettings_ResourcesSet : public CBuildSettings_Videos
{
    OX_RTTI_CLASS(CBuildSettings_ResourcesSet, CBuildSettings_Videos)
public:
    bool CanBeRenamed() const override { return true; }
    bool CanBeDeleted() const override { return true; }
};

class CBuildSettings_ResSetLoadInfo : public CBuildSettings_ResourcesSet
{
    OX_RTTI_CLASS(CBuildSettings_ResSetLoadInfo, CBuildSettings_ResourcesSet)
public:
    const std::vector<std::string>& GetPackages() const { return m_Packages; }
    const std::vector<std::string>& GetLocPackages() const { return m_LocPackages; }
    bool GetCrop43FSVid() const { return m_Crop43FSVid; }
    // The packages of one game part: "GamePartPackages" and
    // "GamePartLocPackages" hold one line per part, "part;package,package...".
    std::vector<std::string> GetGamePartPackages(std::string_view part) const;
    std::vector<std::string> GetGamePartLocPackages(std::string_view part) const;

private:
    std::vector<std::string> m_Packages;
    std::vector<std::string> m_LocPackages;
    bool m_Crop43FSVid = false;
    std::string m_GamePartPackages;
    std::string m_GamePartLocPackages;
};
} // namespace ox
