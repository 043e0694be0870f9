#pragma once

// What the hierarchy file readers and writers share.

#include <memory>
#include <vector>

namespace ox
{
class CGuidReplacer;
class CHierarchy;
class CHierarchyObject;
class IFileSystem;
struct SHierarchyLoadParams;

// The end of every load: the loaded objects and their subtrees, in list
// order, get their references remapped, are told that they were loaded and
// get their resources when the hierarchy's are loaded (then a second pass of
// OnLoadResources); the GUID reservations that no object took are given back;
// the replacer goes to the params when they ask for it.
void FinishHierarchyLoad(CHierarchy& hierarchy, const std::vector<std::shared_ptr<CHierarchyObject>>& loaded,
                         const std::shared_ptr<CGuidReplacer>& replacer, SHierarchyLoadParams& params);

// The engine's file system as the hierarchy services name it (may be none).
IFileSystem* HierarchyFileSystem();
} // namespace ox
