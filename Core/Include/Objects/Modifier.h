#pragma once

// A timer that interpolates a reflected property of a target object over its
// interval.
//
// Minimal: only the class the object model creates by name; the scene-object
// subsystem adds the interpolation.

#include "Objects/Timer.h"

namespace ox
{
class CModifier : public CTimer
{
    OX_RTTI_CLASS(CModifier, CTimer)
};
} // namespace ox
