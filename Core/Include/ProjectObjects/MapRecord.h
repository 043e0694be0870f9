#pragma once

// The hierarchy that the project, or a game content, created for one project
// entry, with the entry it belongs to.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ox
{
class CHierarchy;
class CProject_Hierarchy;

struct SMapRecord
{
    // Set in the records a game content caches.
    bool m_CachedByContent = false;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::string m_FileName;
    std::vector<std::string> m_Names;
    // The hierarchy exists but its file is not loaded yet.
    bool m_NeedsLoading = false;
    // The hierarchy is built again from its file before the entry is
    // entered next.
    bool m_ReloadPending = false;
};

// Entries with their records, in insertion order.
using MapList = std::vector<std::pair<std::shared_ptr<CProject_Hierarchy>, SMapRecord>>;

// The hierarchy of the entry's record; empty when there is none.
std::shared_ptr<CHierarchy> FindMapHierarchy(const MapList& maps, const CProject_Hierarchy* entry);
// The file name of the first record holding the hierarchy; empty when none.
std::string FindMapFileName(const MapList& maps, const std::shared_ptr<CHierarchy>& hierarchy);
} // namespace ox
