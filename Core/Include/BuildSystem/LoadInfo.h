#pragma once

// The load information of the running build. The build tools make it from a
// build definition (CreateFromBuild) and save its hierarchy as
// "loadinfo.vellbin" into the main data; at start-up the file system hands
// that file to Load, which picks the resources set of the current device, and
// then asks which packages and languages serve the game. The locale system
// reads the set's text files and the atlas manager its packages.
//
// Main thread only: it is changed at start-up and by explicit reloads.

#include "BuildSystem/ILoadInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CHierarchy;
struct SDevicePreset;

struct SLoadInfoServices
{
    // The current device's preset; none: no load information is taken.
    std::function<const SDevicePreset*()> m_CurrentDevice;
    // A profile manager exists and its "HD" setting is off: the preset named
    // by the device's "SDDevice" property, when it has one, chooses the set.
    std::function<bool()> m_StandardDefinition;
};

class CLoadInfo final : public ILoadInfo
{
public:
    explicit CLoadInfo(SLoadInfoServices services = {});
    ~CLoadInfo() override;
    CLoadInfo(const CLoadInfo&) = delete;
    CLoadInfo& operator=(const CLoadInfo&) = delete;

    // Reads a load information hierarchy (binary form) and picks the
    // resources set of the current device; answers IsValid.
    bool Load(const std::shared_ptr<IStreamReader>& reader) override;
    bool CreateFromBuild(const std::shared_ptr<CBuildSettings_Build>& build, std::string_view device,
                         std::string_view language) override;
    // The hierarchy, the load info and the resources set are all present.
    bool IsValid() const override;
    std::shared_ptr<CBuildSettings_LoadInfo> GetLoadInfo() const override { return m_LoadInfo; }
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> GetResSetLoadInfo() const override
    {
        return m_ResSetLoadInfo;
    }
    void SetGameParts(const std::vector<std::string>& parts) override { m_GameParts = parts; }
    const std::vector<std::string>& GetGameParts() const override { return m_GameParts; }

    // The resources set's packages, then those of each game part, then the
    // localised ones likewise; nothing without a resources set.
    void GetPackages(SLoadInfoPackages& out) const override;
    // The languages in the order of their names, each with its packages.
    void GetLanguagePackages(std::vector<SLanguagePackages>& out) const override;
    // The resources set's own text files (the locale system adds the credits
    // dictionary); false without valid load information.
    bool GetTextFiles(std::vector<std::string>& out) const;
    // The hierarchy that holds the load information (what the build tools save).
    std::shared_ptr<CHierarchy> GetHierarchy() const { return m_Hierarchy; }

private:
    // Replaces the content with a copy of the build whose resources sets are
    // load-information sets.
    bool ConvertBuild(const std::shared_ptr<CBuildSettings_Build>& build);
    // Finalises the hierarchy unless that happened already.
    void FinalizeHierarchy();

    SLoadInfoServices m_Services;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CBuildSettings_LoadInfo> m_LoadInfo;
    std::shared_ptr<CBuildSettings_ResSetLoadInfo> m_ResSetLoadInfo;
    std::vector<std::string> m_GameParts;
};
} // namespace ox
