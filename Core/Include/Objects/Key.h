#pragma once

// One animation key of a track (a child of the track).
//
// Minimal: holds only what the object model reads of it (its class); the
// keyed-animation subsystem completes it with its time, value and blending.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CKey : public CHierarchyObject
{
    OX_RTTI_CLASS(CKey, CHierarchyObject)
};
} // namespace ox
