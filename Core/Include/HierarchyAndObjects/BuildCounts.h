#pragma once

// What CHierarchy::BuildHierarchy reports about the tree it prepared.

#include <cstdint>
#include <string>

namespace ox
{
struct SBuildCounts
{
    // The hierarchy's name.
    std::string m_Name;
    // Objects alive after the build, less the keys outside extended scenarios.
    uint32_t m_Kept = 0;
    // Objects the build removed, plus the keys outside extended scenarios.
    uint32_t m_Removed = 0;
    // Kept objects of class exactly "CPanel".
    uint32_t m_Panels = 0;
    // Kept objects of class "CPanel" or derived.
    uint32_t m_PanelObjects = 0;
    // Kept objects of class exactly "CPanel" with an empty texture name.
    uint32_t m_PanelsWithoutTexture = 0;
    // Kept actions, conditions and keys; each object counts once, in this
    // order (a panel is never counted here).
    uint32_t m_Actions = 0;
    uint32_t m_Conditions = 0;
    uint32_t m_KeysOutsideExtendedScenarios = 0;
    uint32_t m_KeysInExtendedScenarios = 0;
};
} // namespace ox
