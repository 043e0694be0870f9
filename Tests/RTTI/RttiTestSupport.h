#pragma once

// Registers every reflected class of the test executable once, as the engine
// core does at start-up.

#include "RTTI/RttiSystem.h"

namespace ox::test
{
inline bool EnsureRegistered()
{
    static const bool registered = CRTTISystem::Get()->_RegisterStaticTypes();
    return registered;
}
} // namespace ox::test
