#pragma once

// The base class of actions, the entries of action lists.
//
// Minimal: holds only what the object model calls; the action subsystem
// completes it (conditions, "OnFired").

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"

namespace ox
{
class CActionLogic : public CHierarchyObject, public IActionRole
{
    OX_RTTI_CLASS(CActionLogic, CHierarchyObject)
public:
    // Whether the action fired: what DoFireAction answers.
    bool FireAction() override;
    // What the action does when it fires; the base class does nothing.
    virtual bool DoFireAction();
};
} // namespace ox
