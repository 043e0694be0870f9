#pragma once

// The process-wide table of live reflected objects by GUID. Object
// references, function references and bound callers find their targets here
// at every use, so a connection survives its target being destroyed and
// loaded again under the same GUID. Hierarchies register the objects they
// create; loader threads and the main thread use it at once, so it is locked.

#include "Utilities/VellGuid.h"

#include <functional>
#include <memory>

namespace ox
{
class CRttiClass;
class Mutex;

namespace ObjectTable
{
// Stores the object's self pointer under its GUID (16 identity bytes),
// replacing any entry. False for an empty GUID or an object without self.
bool Register(const CRttiClass& object);
// Erases the object's GUID when the entry is that object (or empty).
void Unregister(const CRttiClass& object);
bool Has(const VELL_GUID& guid);
// Enters the GUID with no object, so that it counts as taken; an entry that
// holds an object is emptied (Find answers nothing until the GUID is
// registered again).
void Reserve(const VELL_GUID& guid);
// Erases the GUID when its entry holds no live object (a reservation that no
// object took).
void ReleaseReservation(const VELL_GUID& guid);
// Erases every entry that holds no live object.
void ReleaseEmptyEntries();
// The table's own (recursive) lock, for passes that must see the table
// unchanged from first to last step.
Mutex& GetLock();
// The live object of that GUID, or empty (also for the empty GUID).
std::shared_ptr<CRttiClass> Find(const VELL_GUID& guid);
// Calls the function for every live object (outside the table's lock).
void ForEach(const std::function<void(const std::shared_ptr<CRttiClass>&)>& function);
void Clear();
} // namespace ObjectTable
} // namespace ox
