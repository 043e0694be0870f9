#pragma once

// What the resource information manager collects from one hierarchy's
// objects, read through the reflection.

#include <string>
#include <vector>

namespace ox
{
class CHierarchyObject;
class IFileSystem;

namespace resinfo
{
// Every property of every object of the subtree (pre-order): a localised
// text appends its text to textKeys, and its voice file (text + ".snd", for
// texts shorter than 200 characters) to sounds when the file system knows it;
// a file name that contains ".snd" and that the file system knows is
// appended to sounds.
void GatherSoundsAndTexts(CHierarchyObject& root, IFileSystem* fileSystem, std::vector<std::string>& sounds,
                          std::vector<std::string>& textKeys);
// Item names with their pictures, as parallel lists: from every "CHOItem",
// then every "CItem" (both of its names), then every "CItemV2Def"; a pair
// only when both texts are not empty. Classes that are not registered give
// nothing.
void GatherHOItems(CHierarchyObject& root, std::vector<std::string>& names,
                   std::vector<std::string>& pictures);
// The text of the object's first property of that name, in any group; empty
// when the class has none.
std::string GetPropertyByName(const CHierarchyObject& object, const std::string& name);
} // namespace resinfo
} // namespace ox
