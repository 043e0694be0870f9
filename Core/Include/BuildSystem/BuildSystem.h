#pragma once

// The build definitions of the project being worked on. They live in a
// hierarchy file beside the start-up project, named after it with the
// extension "ostrabuilds" ("talvoren.vellproject" -> "talvoren.ostrabuilds"):
//
//   "BuildSystemConfiguration" (CHierarchyRoot)
//     "ResourcesSetsDefinitons" (CBuildSettings_ResSetDefinitions): one group
//         of resources sets per build
//     "BuildsDefinitons" (CBuildSettings_BuildDefinitions): the builds
//
// (the child names are saved as spelled). A project without the file gets
// the default definitions, written at once. The hierarchy file is read and
// written through the file system of the hierarchy services.

#include "BuildSystem/IBuildSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CBuildSettings_BuildDefinitions;
class CBuildSettings_ResSetDefinitions;
class CHierarchy;
class IConfig;
class IFileSystem;

struct SBuildSystemServices
{
    // Holds "STARTUP_PROJECT", the start-up project's file name.
    std::shared_ptr<IConfig> m_Config;
    // Tells whether the definitions file exists and which search directory
    // holds the start-up project.
    IFileSystem* m_FileSystem = nullptr;
};

class CBuildSystem final : public IBuildSystem
{
public:
    explicit CBuildSystem(SBuildSystemServices services);
    ~CBuildSystem() override;
    CBuildSystem(const CBuildSystem&) = delete;
    CBuildSystem& operator=(const CBuildSystem&) = delete;

    // Loads the definitions, or creates and writes the default ones. Once it
    // succeeded it does nothing; without "STARTUP_PROJECT" it fails (logged)
    // and may be tried again.
    void Initialize();
    bool IsInitialized() const { return m_Initialized; }
    const std::string& GetFileName() const { return m_FileName; }

    std::shared_ptr<IHierarchy> GetHierarchy() override;
    void Save() override;
    std::shared_ptr<CBuildSettings_Build> GetBuild(std::string_view name) override;
    void GetBuildNames(std::vector<std::string>& out) override;
    void GetMultivalueGroups(std::vector<std::string>& out) override;

    // A new build of that name with its own resources-sets group holding the
    // set "all", filled with the defaults of its platform ("default_mac":
    // macOS, any other name: Windows). Not saved.
    std::shared_ptr<CBuildSettings_Build> CreateBuild(std::string_view name);

private:
    void CreateDefaultConfiguration(CHierarchy& hierarchy);

    SBuildSystemServices m_Services;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::weak_ptr<CBuildSettings_ResSetDefinitions> m_ResourcesSetsDefinitions;
    std::weak_ptr<CBuildSettings_BuildDefinitions> m_BuildsDefinitions;
    std::string m_FileName;
    bool m_Initialized = false;
};
} // namespace ox
