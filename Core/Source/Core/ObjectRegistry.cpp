#include "Core/ObjectRegistry.h"

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ObjectTable.h"
#include "Threading/Mutex.h"

namespace ox
{
namespace ObjectRegistry
{
std::shared_ptr<CHierarchyObject> FindObject(const VELL_GUID& guid)
{
    return ostra_dynamic_cast<CHierarchyObject>(ObjectTable::Find(guid));
}

void RegisterObject(const CHierarchyObject& object)
{
    ObjectTable::Register(object);
}

void UnregisterObject(const CHierarchyObject& object)
{
    ObjectTable::Unregister(object);
}

void ReserveGuid(const VELL_GUID& guid)
{
    ObjectTable::Reserve(guid);
}

bool IsGuidRegistered(const VELL_GUID& guid)
{
    return ObjectTable::Has(guid);
}

void GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& objects)
{
    ObjectTable::ForEach(
        [&objects](const std::shared_ptr<CRttiClass>& object)
        {
            if (auto node = ostra_dynamic_cast<CHierarchyObject>(object))
                objects.push_back(std::move(node));
        });
}

void Lock()
{
    ObjectTable::GetLock().Lock();
}

void Unlock()
{
    ObjectTable::GetLock().Unlock();
}

} // namespace ObjectRegistry
} // namespace ox
