#include "ProjectObjects/MapRecord.h"

namespace ox
{
std::shared_ptr<CHierarchy> FindMapHierarchy(const MapList& maps, const CProject_Hierarchy* entry)
{
    for (const auto& [key, record] : maps)
    {
        if (key.get() == entry)
            return record.m_Hierarchy;
    }
    return nullptr;
}

std::string FindMapFileName(const MapList& maps, const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!hierarchy)
    {
        return {};
    }
    for (const auto& [key, record] : maps)
    {
        if (record.m_Hierarchy == hierarchy)
            return record.m_FileName;
    }
    return {};
}
} // namespace ox
