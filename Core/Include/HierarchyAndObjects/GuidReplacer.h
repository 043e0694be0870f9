#pragma once

// The map from a GUID in a file to the GUID the loaded or cloned object got,
// ordered by the 16 identity bytes. Loaders, the post-load pass and every
// reference field consult it; it also remembers which GUIDs its pre-pass
// reserved in the engine's object table, so that the reservations no object
// took can be given back when the load ends.

#include "Utilities/VellGuid.h"

#include <map>
#include <vector>

namespace ox
{
class CGuidReplacer
{
public:
    using MapType = std::map<VELL_GUID, VELL_GUID, VellGuidIdentityLess>;

    // The mapped GUID, or the GUID itself when it is not a key.
    VELL_GUID Map(const VELL_GUID& guid) const
    {
        auto it = m_Map.find(guid);
        return it == m_Map.end() ? guid : it->second;
    }
    bool Has(const VELL_GUID& guid) const { return m_Map.count(guid) != 0; }
    // A later entry for the same GUID replaces an earlier one.
    void Set(const VELL_GUID& from, const VELL_GUID& to) { m_Map[from] = to; }
    const MapType& GetMap() const { return m_Map; }
    size_t GetSize() const { return m_Map.size(); }

    void AddReservation(const VELL_GUID& guid) { m_Reserved.push_back(guid); }
    const std::vector<VELL_GUID>& GetReservations() const { return m_Reserved; }

private:
    MapType m_Map;
    std::vector<VELL_GUID> m_Reserved;
};
} // namespace ox
