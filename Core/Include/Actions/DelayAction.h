#pragma once

// An action that fires its list "Actions" after a delay.
//
// Minimal: holds only what the object model reads of it (its class and its
// list); the action subsystem completes it.

#include "Actions/ActionLogic.h"

namespace ox
{
class CDelayAction : public CActionLogic
{
    OX_RTTI_CLASS(CDelayAction, CActionLogic)
};
} // namespace ox
