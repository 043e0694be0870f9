#include "Resources/ResourceInfoGathering.h"

#include "HierarchyAndObjects/Hierarchy.h"

// The gatherers belong to the hierarchy, whose own reports use them too.
namespace ox::resinfo
{
std::string GetPropertyByName(const CHierarchyObject& object, const std::string& name)
{
    return CHierarchy::GetPropertyByName(object, name);
}

void GatherSoundsAndTexts(CHierarchyObject& root, IFileSystem* fileSystem, std::vector<std::string>& sounds,
                          std::vector<std::string>& textKeys)
{
    CHierarchy::GatherSoundsAndTexts(root, fileSystem, sounds, textKeys);
}

void GatherHOItems(CHierarchyObject& root, std::vector<std::string>& names,
                   std::vector<std::string>& pictures)
{
    CHierarchy::GatherHOItems(root, names, pictures);
}
} // namespace ox::resinfo
