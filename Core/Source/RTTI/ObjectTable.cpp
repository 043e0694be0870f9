#include "RTTI/ObjectTable.h"

#include "RTTI/RttiClass.h"
#include "Threading/Mutex.h"

#include <unordered_map>
#include <vector>

namespace ox::ObjectTable
{
namespace
{
struct STable
{
    Mutex m_Lock;
    std::unordered_map<VELL_GUID, std::weak_ptr<CRttiClass>, VellGuidIdentityHash, VellGuidIdentityEqual>
        m_Objects;
};

STable& Table()
{
    static STable table;
    return table;
}
} // namespace

bool Register(const CRttiClass& object)
{
    std::shared_ptr<CRttiClass> self = object.GetSelf();
    if (!self || object.GetGUID().IsEmpty())
    {
        return false;
    }
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    table.m_Objects[object.GetGUID()] = self;
    return true;
}

void Unregister(const CRttiClass& object)
{
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    auto it = table.m_Objects.find(object.GetGUID());
    if (it == table.m_Objects.end())
    {
        return;
    }
    std::shared_ptr<CRttiClass> entry = it->second.lock();
    if (!entry || entry.get() == &object)
    {
        table.m_Objects.erase(it);
    }
}

bool Has(const VELL_GUID& guid)
{
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    return table.m_Objects.count(guid) != 0;
}

void Reserve(const VELL_GUID& guid)
{
    if (guid.IsEmpty())
    {
        return;
    }
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    table.m_Objects[guid].reset();
}

void ReleaseReservation(const VELL_GUID& guid)
{
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    auto it = table.m_Objects.find(guid);
    if (it != table.m_Objects.end() && it->second.expired())
    {
        table.m_Objects.erase(it);
    }
}

void ReleaseEmptyEntries()
{
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    std::erase_if(table.m_Objects, [](const auto& entry) { return entry.second.expired(); });
}

Mutex& GetLock()
{
    return Table().m_Lock;
}

std::shared_ptr<CRttiClass> Find(const VELL_GUID& guid)
{
    if (guid.IsEmpty())
    {
        return nullptr;
    }
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    auto it = table.m_Objects.find(guid);
    return it == table.m_Objects.end() ? nullptr : it->second.lock();
}

void ForEach(const std::function<void(const std::shared_ptr<CRttiClass>&)>& function)
{
    std::vector<std::shared_ptr<CRttiClass>> objects;
    {
        STable& table = Table();
        ScopedLock lock(table.m_Lock);
        objects.reserve(table.m_Objects.size());
        for (const auto& entry : table.m_Objects)
        {
            if (std::shared_ptr<CRttiClass> object = entry.second.lock())
                objects.push_back(std::move(object));
        }
    }
    for (const auto& object : objects)
    {
        function(object);
    }
}

void Clear()
{
    STable& table = Table();
    ScopedLock lock(table.m_Lock);
    table.m_Objects.clear();
}
} // namespace ox::ObjectTable
