#pragma once

// The base class of conditions, the entries of condition lists.
//
// Minimal: holds only what the object model calls; the condition subsystem
// completes it.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"

namespace ox
{
class CCondition : public CHierarchyObject, public IConditionRole
{
    OX_RTTI_CLASS(CCondition, CHierarchyObject)
public:
    // Whether the condition holds now; the base class tests nothing.
    bool Evaluate() override;
};
} // namespace ox
