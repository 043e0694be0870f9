#pragma once

// The texture information manager (see ITextureInformationManager.h).
//
// Keys are lower-cased bare file names, ordered byte-wise: references name
// textures by file name alone (the file system's flat name space), so the
// files the file system lists are keyed by their file name too, not by their
// stored path. A texture is in at most one of the used, unused and missing
// maps; those share their descriptors with the all-textures map.

#include "Resources/ITextureInformationManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CClassField;
class CHierarchy;
class CHierarchyObject;
class CProject_Hierarchy;
class IFileSystem;

// What the manager asks of subsystems outside the resources tools. Every
// member may be left empty.
struct STextureInfoServices
{
    // The file system to gather from; empty: HierarchyServices().m_FileSystem.
    IFileSystem* m_FileSystem = nullptr;
    // The textures of an image descriptor or particle effect file; true when
    // the file was understood. Empty: image descriptors (".vellimage") are
    // read with the image parser and effects give nothing.
    std::function<bool(const std::string& fileName, std::vector<std::string>& textures)> m_GatherTextures;
    // The textures of a lip-sync character (".lipchar"); empty: none.
    std::function<bool(const std::string& fileName, std::vector<std::string>& textures)>
        m_LipCharacterTextures;
    // The atlas downscale factor of a 2-D scene object; empty: 1.
    std::function<float(const CHierarchyObject& scene)> m_SceneDownscaleFactor;
};

class CTextureInformationManager : public ITextureInformationManager
{
public:
    using TextureMap = std::map<std::string, std::shared_ptr<TextureDescriptor>>;

    explicit CTextureInformationManager(STextureInfoServices services = {});
    ~CTextureInformationManager() override;

    // The live manager, or a new one when none lives.
    static std::shared_ptr<CTextureInformationManager> GetInstance();

    std::shared_ptr<CHierarchyObject> LoadResourcesRoot(std::string_view fileName) override;
    void LoadUsedTextures(std::string_view resourcesFileName) override;
    void SaveUsedTextures(const std::shared_ptr<IStreamWriter>& writer) override;
    std::shared_ptr<CHierarchy> CreateResourcesHierarchy(std::string_view fileName,
                                                         const std::shared_ptr<CHierarchy>& project) override;
    std::shared_ptr<CHierarchy> UpdateResourcesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy,
                                                         const std::shared_ptr<CHierarchy>& project) override;
    void AddListener(ITextureInformationListener* listener) override;
    void RemoveListener(ITextureInformationListener* listener) override;
    void RemoveAllListeners() override;
    const std::vector<std::string>& GetMissingTextureMessages() const override { return m_MissingMessages; }
    void GetUsedTextures(std::vector<std::shared_ptr<TextureDescriptor>>& out) const override;
    void Reset() override;
    int32_t GetTextureState(std::string_view name) const override;
    std::shared_ptr<TextureDescriptor> GetTextureDescriptor(std::string_view name) const override;

    // Gathers over the project hierarchy's entries and the file system; true
    // when no referenced texture is missing.
    bool GatherTextureInformation(const std::shared_ptr<CHierarchy>& project);
    // The hierarchy of the root LoadResourcesRoot answered last (kept alive
    // until the next load or Reset), empty before.
    const std::shared_ptr<CHierarchy>& GetLoadedResourcesHierarchy() const { return m_LoadedResources; }
    // Brings the resources root's "textures" tree in line with the latest
    // gathering (creates it when absent).
    void SynchronizeTextureResources(const std::shared_ptr<CHierarchyObject>& resourcesRoot);
    // Moves a texture entry into the state group of the textures object,
    // recreating its sub-group path there.
    void MoveObjectToGroup(const std::shared_ptr<CHierarchyObject>& textures, int32_t state,
                           const std::shared_ptr<CHierarchyObject>& entry);

    // The state of an entry from the state group it lies in.
    static int32_t GetResourceGroupState(const CHierarchyObject& entry);
    // The texture report "dumps/texturesDump.html".
    void WriteTextureReport();

    const TextureMap& GetAllTextures() const { return m_AllTextures; }
    const TextureMap& GetUsedMap() const { return m_Used; }
    const TextureMap& GetUnusedMap() const { return m_Unused; }
    const TextureMap& GetMissingMap() const { return m_Missing; }

    // The texture name patterns: a plain file name (no folder part, none of
    // \ / : * ? " < > |) with one of the eight texture or movie extensions.
    static bool IsTextureFileName(std::string_view key);

private:
    IFileSystem* FileSystem() const;
    void ReportProgress();
    void SendMessage(const std::string& message);
    void NotifyStarted();
    void NotifyFinished();

    void GatherFromFileSystem();
    void GatherFromHierarchies();
    void GatherFromProjectEntry(CProject_Hierarchy& entry, const std::string& group);
    void GatherFromHierarchy(CHierarchy& hierarchy, const std::string& group);
    void AddTextureForProperty(const std::string& group, CHierarchyObject& object, const std::string& text,
                               bool hitMap, bool textureField);
    std::shared_ptr<TextureDescriptor> AddTexture(const std::string& name, const std::string& group);
    void ApplySceneFactor(const CHierarchyObject& object, TextureDescriptor& descriptor) const;
    bool GatherFileTextures(const std::string& fileName, std::vector<std::string>& out) const;
    void FinalizeTextureInformation();

    void BuildResources(CHierarchy& hierarchy, const std::shared_ptr<CHierarchy>& project);
    void CreateTextureResources(const std::shared_ptr<CHierarchyObject>& root);
    void SynchronizeExistingTextureResources(const std::shared_ptr<CHierarchyObject>& textures);

    STextureInfoServices m_Services;
    std::vector<ITextureInformationListener*> m_Listeners;
    float m_FileSystemProgress = 0.0f;
    float m_HierarchyProgress = 0.0f;
    float m_FinalizingProgress = 0.0f;
    float m_SynchronizingProgress = 0.0f;
    float m_LastReportedPercent = 0.0f;
    TextureMap m_AllTextures;
    TextureMap m_Used;
    TextureMap m_Unused;
    TextureMap m_Missing;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CHierarchyObject> m_Project;
    // The hierarchy LoadResourcesRoot loaded: objects live only as long as
    // their hierarchy, so the answered root needs it kept.
    std::shared_ptr<CHierarchy> m_LoadedResources;
    std::vector<std::shared_ptr<CProject_Hierarchy>> m_Visited;
    std::vector<std::string> m_MissingMessages;
};
} // namespace ox
