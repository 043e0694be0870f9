#pragma once

// The texture information manager: which texture files a project has, which
// of them its hierarchies use, which referenced ones are missing and which
// nobody uses; the texture resource hierarchy that drives atlas building; the
// used-texture list and the texture report. A developer tool: nothing in the
// running game calls it.

#include "Resources/TextureDescriptor.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class CHierarchy;
class CHierarchyObject;
class IStreamWriter;

class ITextureInformationManager
{
public:
    virtual ~ITextureInformationManager() = default;

    // The resources root of the file (a CProject_ResourcesRoot), or empty when
    // the file does not hold exactly one.
    virtual std::shared_ptr<CHierarchyObject> LoadResourcesRoot(std::string_view fileName) = 0;
    // Fills the used map from "usedtextures.dump", or without it from the
    // resources hierarchy file's "used" group.
    virtual void LoadUsedTextures(std::string_view resourcesFileName) = 0;
    // Writes the used-texture list to the writer, then the texture report
    // "dumps/texturesDump.html".
    virtual void SaveUsedTextures(const std::shared_ptr<IStreamWriter>& writer) = 0;
    // A new resources hierarchy built from a fresh gathering over the project
    // hierarchy and saved as XML under fileName.
    virtual std::shared_ptr<CHierarchy>
    CreateResourcesHierarchy(std::string_view fileName, const std::shared_ptr<CHierarchy>& project) = 0;
    // Brings the hierarchy up to date with a fresh gathering; answers it.
    virtual std::shared_ptr<CHierarchy>
    UpdateResourcesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy,
                             const std::shared_ptr<CHierarchy>& project) = 0;
    virtual void AddListener(ITextureInformationListener* listener) = 0;
    virtual void RemoveListener(ITextureInformationListener* listener) = 0;
    virtual void RemoveAllListeners() = 0;
    virtual const std::vector<std::string>& GetMissingTextureMessages() const = 0;
    // Appends the used descriptors in key order.
    virtual void GetUsedTextures(std::vector<std::shared_ptr<TextureDescriptor>>& out) const = 0;
    // Forgets everything, listeners included.
    virtual void Reset() = 0;
    // Names are looked up lower-cased; an unknown name is TU_MISSING.
    virtual int32_t GetTextureState(std::string_view name) const = 0;
    virtual std::shared_ptr<TextureDescriptor> GetTextureDescriptor(std::string_view name) const = 0;
};
} // namespace ox
