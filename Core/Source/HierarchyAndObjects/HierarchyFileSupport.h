#pragma once

// What the hierarchy file readers and writers share.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CGameLoader;
class CGuidReplacer;
class CHierarchy;
class CHierarchyObject;
class IFileSystem;
class IStreamReader;
struct SHierarchyLoadParams;

namespace rtti
{
class CByteCursor;
}

// The end of every load: the loaded objects and their subtrees, in list
// order, get their references remapped, are told that they were loaded and
// get their resources when the hierarchy's are loaded (then a second pass of
// OnLoadResources); the GUID reservations that no object took are given back;
// the replacer goes to the params when they ask for it.
void FinishHierarchyLoad(CHierarchy& hierarchy, const std::vector<std::shared_ptr<CHierarchyObject>>& loaded,
                         const std::shared_ptr<CGuidReplacer>& replacer, SHierarchyLoadParams& params);

// A list of count object records of the direct stream form at the cursor:
// each is handed to load with a reader over exactly its own bytes (so that
// whatever it holds the next one starts where it should) and the number of
// them, and the cursor moves past it. False, logged under function and naming
// owner (the object, or when topLevel the hierarchy, that holds the list),
// when the count is more than the bytes can hold or a record runs past them.
bool LoadObjectRecordList(rtti::CByteCursor& body, uint32_t count, const char* function,
                          const std::string& owner, bool topLevel,
                          const std::function<void(IStreamReader&, uint32_t)>& load);

// The children of a record of the chunked form: reads their count and, when
// the bytes left can hold that many records, calls loadOne that many times
// while the loader has not failed. Logged under function, naming the record's
// object, when they cannot.
void LoadChildChunks(CGameLoader& loader, const char* function, const std::string& owner,
                     const std::function<void()>& loadOne);

// The engine's file system as the hierarchy services name it (may be none).
IFileSystem* HierarchyFileSystem();
} // namespace ox
