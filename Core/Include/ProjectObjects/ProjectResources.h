#pragma once

// The objects of a resources hierarchy: its root, resource groups, single
// resources (a texture entry carries its atlas settings) and plain
// sub-groups.
//
// Minimal: holds only what the developer tools read and write; the project
// subsystem completes them.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyRoot.h"

#include <cstdint>

namespace ox
{
class CProject_ResourcesRoot : public CHierarchyRoot
{
    OX_RTTI_CLASS(CProject_ResourcesRoot, CHierarchyRoot)
};

class CProject_Resources : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Resources, CHierarchyObject)
};

class CProject_TextureResources : public CProject_Resources
{
    OX_RTTI_CLASS(CProject_TextureResources, CProject_Resources)
};

class CProject_Resource : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Resource, CHierarchyObject)
};

class CProject_TextureResource : public CProject_Resource
{
    OX_RTTI_CLASS(CProject_TextureResource, CProject_Resource)
public:
    int32_t GetAtlasCategory() const { return m_AtlasCategory; }
    void SetAtlasCategory(int32_t category) { m_AtlasCategory = category; }
    bool IsExcludedFromAtlas() const { return m_ExcludeFromAtlas; }
    void SetExcludeFromAtlas(bool exclude) { m_ExcludeFromAtlas = exclude; }
    bool IsForcedIntoCommonGroup() const { return m_ForceCommonGroup; }
    void SetForceCommonGroup(bool force) { m_ForceCommonGroup = force; }
    int32_t GetAtlasDownscaleChoice() const { return m_AtlasDownscaleFactor; }
    void SetAtlasDownscaleChoice(int32_t choice) { m_AtlasDownscaleFactor = choice; }
    // The factor of the "Atlas downscale factor" choice: 1, 2, 4, 8, 0.5,
    // 0.25 or 0.125 for the choices 0 to 6, and 1 for any other value.
    static float DownscaleFactorOf(int32_t choice);
    float GetAtlasDownscaleFactor() const { return DownscaleFactorOf(m_AtlasDownscaleFactor); }

private:
    int32_t m_AtlasCategory = 0;
    bool m_ExcludeFromAtlas = false;
    bool m_ForceCommonGroup = false;
    int32_t m_AtlasDownscaleFactor = 0;
};

class CProject_Group : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Group, CHierarchyObject)
};
} // namespace ox
