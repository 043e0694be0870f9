#pragma once

// The build definitions of the project being worked on (the tools' side):
// the builds by name and the multivalue groups, kept in a hierarchy file
// beside the start-up project.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CBuildSettings_Build;
class IHierarchy;

class IBuildSystem
{
public:
    virtual ~IBuildSystem() = default;

    // The definitions hierarchy; empty before a successful initialisation.
    virtual std::shared_ptr<IHierarchy> GetHierarchy() = 0;
    // Writes the definitions file.
    virtual void Save() = 0;
    // The build of that name; a missing build whose name begins with
    // "default" or "-Default-" is created.
    virtual std::shared_ptr<CBuildSettings_Build> GetBuild(std::string_view name) = 0;
    virtual void GetBuildNames(std::vector<std::string>& out) = 0;
    virtual void GetMultivalueGroups(std::vector<std::string>& out) = 0;
};
} // namespace ox
