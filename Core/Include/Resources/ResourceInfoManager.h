#pragma once

// The resource information manager: the used resources of a project (an
// ordered set of names, letter case significant) and the three developer
// reports written into the report folder. What it needs of the engine core
// comes in with SResourceInfoServices, so that it can be made and tested
// without the core.

#include "Resources/IResourceInformationManager.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CHierarchy;
class CHierarchyObject;
class IFileSystem;
class ILocaleSystem;

struct SResourceInfoServices
{
    // Reads the hierarchy files, pictures and "text.xml" and writes the
    // reports; none: nothing is read or written. Hierarchies load through
    // HierarchyServices().m_FileSystem, which the host points at the same one.
    std::shared_ptr<IFileSystem> m_FileSystem;
    // Translations of item names and texts; none: empty translations and no
    // text rows.
    std::shared_ptr<ILocaleSystem> m_LocaleSystem;
    // The engine core's project loading: the project object of the file, in
    // its hierarchy, or empty. Unset: the file is loaded into a new editor
    // hierarchy and its one "CProject" object taken.
    std::function<std::shared_ptr<CHierarchyObject>(std::string_view)> m_LoadProject;
    // The movie file that a movie descriptor chooses for the current device;
    // unset: none.
    std::function<bool(std::string_view, std::string&)> m_ResolveMovieFile;
    // Songs play ".caf" in place of ".ogg" on this platform.
    bool m_CafMusicPlatform = false;
    // Where the reports go, outside the search directories.
    std::string m_ReportFolder = "dumps/";
};

class CResourceInformationManager final : public IResourceInformationManager
{
public:
    // A new manager, which becomes the process-wide one (held weakly).
    static std::shared_ptr<CResourceInformationManager> Create(SResourceInfoServices services);
    // The latest manager made by Create while it lives; empty otherwise.
    static std::shared_ptr<CResourceInformationManager> GetInstance();

    explicit CResourceInformationManager(SResourceInfoServices services);
    ~CResourceInformationManager() override;
    CResourceInformationManager(const CResourceInformationManager&) = delete;
    CResourceInformationManager& operator=(const CResourceInformationManager&) = delete;

    int32_t GetResourceState(std::string_view name) const override;
    bool IsResourceUsed(std::string_view name) const override;
    void GatherResourceInformation(std::string_view projectFile) override;
    void LoadUsedTextures(std::string_view resourcesFile) override;
    void WriteItemsReport(const std::vector<std::string>& names, const std::vector<std::string>& pictures,
                          bool copyPictures) override;
    void WriteSoundsAndTextsReport(std::vector<std::string>& textKeys) override;

    // Loads the project and every hierarchy it lists, adds their sounds, the
    // voices of their texts and the project's songs to the used resources,
    // and writes the reports that the flags ask for.
    void GatherSoundsAndVoices(std::string_view projectFile, bool writeItemsReport, bool copyItemPictures,
                               bool writeSoundsAndTextsReport);
    // A movie descriptor (".ostramovie") becomes the movie file it chooses;
    // any other name stays.
    void ResolveFilename(std::string_view name, std::string& out) const;

    const std::set<std::string, std::less<>>& GetUsedResources() const { return m_UsedResources; }

    // The file-name part of a picture name (after the last '/' or '\'); empty
    // when none is left that stays inside a folder ("", "." or "..", or a
    // drive or stream colon).
    static std::string PictureFileName(std::string_view picture);

private:
    std::shared_ptr<CHierarchyObject> LoadProject(std::string_view projectFile,
                                                  std::shared_ptr<CHierarchy>& keepAlive) const;
    void CopyPicture(const std::string& picture, const std::string& fileName) const;

    SResourceInfoServices m_Services;
    std::set<std::string, std::less<>> m_UsedResources;
};
} // namespace ox
