#pragma once

// A scenario plays its tracks together; the tracks of an extended scenario
// keep their keys as objects instead of packing them as track data.
//
// Minimal: holds only what the object model reads of them (their classes);
// the scene-object subsystem completes them.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CScenario : public CHierarchyObject
{
    OX_RTTI_CLASS(CScenario, CHierarchyObject)
};

class CScenarioEx : public CScenario
{
    OX_RTTI_CLASS(CScenarioEx, CScenario)
};
} // namespace ox
