#pragma once

// What both movie panels do with their movie when they are shown or hidden.

namespace ox
{
class CHierarchyObject2D;

namespace movie
{
// The owning hierarchy has loaded its resources already.
bool HierarchyResourcesLoaded(const CHierarchyObject2D& panel);
// Loads (or unloads) every attached graphic of the panel.
void LoadAttachedGraphics(CHierarchyObject2D& panel, bool load);
// Some attached graphic of the panel holds its resources.
bool AnyGraphicLoaded(const CHierarchyObject2D& panel);
} // namespace movie
} // namespace ox
