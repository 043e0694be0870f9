#pragma once

// An action that fires its list "Actions" at once.
//
// Minimal: holds only what the object model reads of it (its class and its
// list); the action subsystem completes it.

#include "Actions/ActionLogic.h"

namespace ox
{
class CGroupAction : public CActionLogic
{
    OX_RTTI_CLASS(CGroupAction, CActionLogic)
};
} // namespace ox
