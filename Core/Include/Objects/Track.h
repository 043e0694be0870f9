#pragma once

// A track: animates one reflected property of one object over time through
// its keys (its CKey children), played by its scenario.
//
// Minimal: holds only what the object model calls; the scene-object
// subsystem completes it (playing, key sorting, dropping keys that lie on a
// straight line between their neighbours).

#include "HierarchyAndObjects/BuildRoles.h"
#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CTrack : public CHierarchyObject, public ITrackRole
{
    OX_RTTI_CLASS(CTrack, CHierarchyObject)
public:
    // True when the track has no keys.
    bool Optimize() override;
};
} // namespace ox
