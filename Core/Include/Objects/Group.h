#pragma once

// A plain container object. Hidden groups named after a list field hold the
// entries of that list.
//
// Minimal: holds only what the object model reads of it; the scene-object
// subsystem completes it.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CGroup : public CHierarchyObject
{
    OX_RTTI_CLASS(CGroup, CHierarchyObject)
};
} // namespace ox
