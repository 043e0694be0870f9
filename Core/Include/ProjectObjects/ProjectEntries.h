#pragma once

// Project entries that name one hierarchy file each: locations, the HUD, the
// in-game menu, cut scenes, zooms and plain hierarchies.
//
// Minimal: holds only the fields the developer tools read; the project
// subsystem completes them.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <string>

namespace ox
{
class CProject_Hierarchy : public CHierarchyObject
{
    OX_RTTI_CLASS(CProject_Hierarchy, CHierarchyObject)
public:
    const std::string& GetFileName() const { return m_FileName; }
    void SetFileName(const std::string& fileName) { m_FileName = fileName; }
    // Its textures form no resource group of their own.
    bool HasNoResGroup() const { return m_NoResGroup; }
    void SetNoResGroup(bool noResGroup) { m_NoResGroup = noResGroup; }

private:
    std::string m_FileName;
    bool m_NoResGroup = false;
};

class CProject_Location : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_Location, CProject_Hierarchy)
};

class CProject_HUD : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_HUD, CProject_Hierarchy)
};

class CProject_InGameMenu : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_InGameMenu, CProject_Hierarchy)
};

class CProject_CutScene : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_CutScene, CProject_Hierarchy)
};

class CProject_Zoom : public CProject_Hierarchy
{
    OX_RTTI_CLASS(CProject_Zoom, CProject_Hierarchy)
public:
    bool UsesOwnResGroup() const { return m_UseOwnResGroup; }
    void SetUseOwnResGroup(bool own) { m_UseOwnResGroup = own; }

private:
    bool m_UseOwnResGroup = false;
};
} // namespace ox
