#pragma once

// Developer tool: which sounds, voices, songs, hidden-object items, texts and
// textures a project uses, with reports about them. Nothing in the running
// game calls it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ox
{
class IResourceInformationManager
{
public:
    virtual ~IResourceInformationManager() = default;

    // 0 (used) when the used resources hold exactly that name (letter case
    // counts), otherwise 2 (missing); the texture usage numbers.
    virtual int32_t GetResourceState(std::string_view name) const = 0;
    virtual bool IsResourceUsed(std::string_view name) const = 0;
    // Gathers the project's sounds, items and texts and writes every report.
    virtual void GatherResourceInformation(std::string_view projectFile) = 0;
    // Adds the used-texture list (the dump file, or the "used" group of the
    // resources hierarchy file) to the used resources.
    virtual void LoadUsedTextures(std::string_view resourcesFile) = 0;
    // "hoItems.html": one row per distinct name, translation and picture;
    // names and pictures are parallel lists.
    virtual void WriteItemsReport(const std::vector<std::string>& names,
                                  const std::vector<std::string>& pictures, bool copyPictures) = 0;
    // "usedSoundsAndMusic.html" and "usedTexts.xml"; the keys of the game's
    // own messages are appended to textKeys.
    virtual void WriteSoundsAndTextsReport(std::vector<std::string>& textKeys) = 0;
};
} // namespace ox
