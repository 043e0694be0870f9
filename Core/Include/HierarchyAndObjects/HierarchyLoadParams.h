#pragma once

// What a caller asks of one hierarchy load and what the load hands back. The
// load operations that take no parameters use a default value: every switch
// off, nothing handed back.

#include <memory>
#include <vector>

namespace ox
{
class CGameLoader;
class CGuidReplacer;
class CHierarchyObject;

struct SHierarchyLoadParams
{
    // Keep the GUID replacer of the load in m_Replacer (otherwise it goes
    // with the load).
    bool m_KeepReplacer = false;
    // Binary loads of a whole hierarchy from a stream: the file's root is
    // loaded without its children.
    bool m_RootOnly = false;
    // XML loads: every top-level object created goes to m_LoadedObjects.
    bool m_CollectObjects = false;
    // Out: the map from the file's GUIDs to the GUIDs the objects got, when
    // m_KeepReplacer is set.
    std::shared_ptr<CGuidReplacer> m_Replacer;
    // Out: the top-level objects created, when m_CollectObjects is set.
    std::vector<std::shared_ptr<CHierarchyObject>> m_LoadedObjects;
    // In, optional: an open loader (a hierarchy held inside a larger binary
    // file such as a game save) that the whole-hierarchy load reads its save
    // root from instead of a file.
    CGameLoader* m_Loader = nullptr;
};
} // namespace ox
