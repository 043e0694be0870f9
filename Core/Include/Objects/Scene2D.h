#pragma once

// A 2-D scene: the root of what a map draws. Minimal: only its class, which
// the project looks for to place tap indicators; the scene-object subsystem
// completes it.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CBaseScene2D : public CHierarchyObject
{
    OX_RTTI_CLASS(CBaseScene2D, CHierarchyObject)
};
} // namespace ox
