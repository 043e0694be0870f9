#pragma once

// The engine core's registry of live objects by GUID: the core's registry
// operations over the process-wide object table (RTTI/ObjectTable.h), which
// keeps its own lock because loader threads register while the main thread
// finds. The core object answers its FindObject, RegisterObject, ... with
// these.
//
// Keys compare on the sixteen identity bytes; the trailing word (the loading
// hierarchy's creation tag) is carried and never compared. The GUID pass of a
// load and its translation table are the hierarchy's (CGuidReplacer).

#include "Utilities/VellGuid.h"

#include <memory>
#include <vector>

namespace ox
{
class CHierarchyObject;

namespace ObjectRegistry
{
// The live object of the GUID; empty for an unknown or reserved GUID.
std::shared_ptr<CHierarchyObject> FindObject(const VELL_GUID& guid);
// Stores the object under its GUID; a later registration of the GUID wins.
void RegisterObject(const CHierarchyObject& object);
// Erases the object's entry (only that object's: a newer object under the
// same GUID stays).
void UnregisterObject(const CHierarchyObject& object);
// Creates the entry when absent and empties it in any case.
void ReserveGuid(const VELL_GUID& guid);
// True for an entry, reserved or not.
bool IsGuidRegistered(const VELL_GUID& guid);
// Appends every live object.
void GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& objects);
// The registry lock, for the GUID pass of a load.
void Lock();
void Unlock();
} // namespace ObjectRegistry
} // namespace ox
