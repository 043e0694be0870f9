#pragma once

// The atlas manager (see IVellAtlasManager). It reads the binary descriptors
// ".ostraatlas" through the file system: with valid load information, one per
// package of the build ("atlas_" + package + ".ostraatlas", localised packages
// with "_" + language), missing ones skipped; without, "atlas.ostraatlas" and
// language + "atlas.ostraatlas", each falling back to the XML description of
// the same base name (".xml"). A later descriptor that names a texture again
// replaces the earlier entry wholly.
//
// The services come in with SAtlasManagerServices so that the manager can be
// made (and tested) without the engine core.

#include "Atlas/IVellAtlasManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ox
{
class IConfig;
class IFileSystem;
class IFileSystemLoadInfo;
struct SAtlasDescriptorTexture;

struct SAtlasManagerServices
{
    // Holds "UseAtlas"; none: atlases are never loaded by Initialize.
    std::shared_ptr<IConfig> m_Config;
    // None: nothing is loaded.
    std::shared_ptr<IFileSystem> m_FileSystem;
    // The build's load information; none or invalid: the fallback names.
    std::shared_ptr<IFileSystemLoadInfo> m_LoadInfo;
};

// Texture names compare with ASCII letters folded to lower case (data is
// authored on a case-insensitive file system).
struct SAtlasNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
};
struct SAtlasNameEqual
{
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const;
};

class CVellAtlasManager final : public IVellAtlasManager
{
public:
    explicit CVellAtlasManager(SAtlasManagerServices services);
    ~CVellAtlasManager() override;
    CVellAtlasManager(const CVellAtlasManager&) = delete;
    CVellAtlasManager& operator=(const CVellAtlasManager&) = delete;

    void Initialize() override;
    void Clear() override;
    bool HasTexture(std::string_view name) const override;
    const std::string& GetAtlasName(std::string_view name) const override;
    const UVRect& GetUVRect(std::string_view name) const override;
    void TransformUV(UVRect& out, std::string_view name, const UVRect& in) const override;
    std::shared_ptr<SUVTransformer> CreateUVTransformer(std::string_view name) const override;
    bool IsFlipped(std::string_view name) const override;
    bool GetTextureInfo(std::string_view name, std::string& atlas, UVRect& rect, bool& turned,
                        uint32_t& width, uint32_t& height, uint32_t& unifiedWidth,
                        uint32_t& unifiedHeight) const override;
    void LoadAtlases() override;
    int GetTexturePartCount(std::string_view name) const override;
    bool GetWideTextureInfo(std::string_view name, int count, std::string (&names)[3], UVRect (&rects)[3],
                            uint32_t& width, uint32_t& height) const override;

    // Reads one binary descriptor; false when it is missing or rejected.
    bool LoadDescriptorsFromStream(const std::string& name);
    // Reads one XML description; a missing file is silent.
    void LoadXml(const std::string& name);

private:
    const SAtlasTextureEntry* Find(std::string_view name) const;
    void Insert(std::vector<SAtlasDescriptorTexture>& textures);

    SAtlasManagerServices m_Services;
    std::unordered_map<std::string, SAtlasTextureEntry, SAtlasNameHash, SAtlasNameEqual> m_Entries;
    const UVRect m_DefaultRect{0.0f, 0.0f, 1.0f, 1.0f};
    const std::string m_EmptyName;
};
} // namespace ox
