#include "BuildSettings/ResourcesSet.h"

#include "SettingsDeclare.h"
#include "Utilities/Utilities.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBuildSettings_ResourcesSet, "CBuildSettings_ResourcesSet", 0)
OX_RTTI_IMPLEMENT(CBuildSettings_ResSetLoadInfo, "CBuildSettings_ResSetLoadInfo", 0)

namespace
{
// The packages of the first line "part;package,package..." of the text.
std::vector<std::string> FindGamePartPackages(const std::string& text, std::string_view part)
{
    std::vector<std::string> lines;
    Util::Split(text, lines, "\n", true, true);
    const std::string prefix = std::string(part) + ";";
    std::vector<std::string> packages;
    for (const std::string& line : lines)
    {
        if (Util::StartsWith(line, prefix))
        {
            Util::Split(std::string_view(line).substr(prefix.size()), packages, ",", true, true);
            break;
        }
    }
    return packages;
}
} // namespace

bool CBuildSettings_ResourcesSet::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBuildSettings_ResSetLoadInfo::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBuildSettings_ResSetLoadInfo;
    OX_SETTINGS_FIELD(type, C, m_Packages, "", "", "Packages", BSF_HIDDEN);
    OX_SETTINGS_FIELD(type, C, m_LocPackages, "", "", "LocPackages", BSF_HIDDEN);
    OX_SETTINGS_FIELD(type, C, m_Crop43FSVid, "", "", "Crop43FSVid", BSF_HIDDEN);
    OX_SETTINGS_FIELD(type, C, m_GamePartPackages, "", "", "GamePartPackages", BSF_HIDDEN);
    OX_SETTINGS_FIELD(type, C, m_GamePartLocPackages, "", "", "GamePartLocPackages", BSF_HIDDEN);
    return true;
}

std::vector<std::string> CBuildSettings_ResSetLoadInfo::GetGamePartPackages(std::string_view part) const
{
    return FindGamePartPackages(m_GamePartPackages, part);
}

std::vector<std::string> CBuildSettings_ResSetLoadInfo::GetGamePartLocPackages(std::string_view part) const
{
    return FindGamePartPackages(m_GamePartLocPackages, part);
}
} // namespace ox
