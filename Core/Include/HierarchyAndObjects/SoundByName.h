#pragma once

// One call that plays a sound by its name as a new instance and holds the
// playing sound. The sound manager is the engine core's
// (SHierarchyServices::m_PlaySoundByName); ISoundInstance is the audio subsystem's
// playing sound.

#include <memory>
#include <string>

namespace ox
{
class ISoundInstance;

// The playing sound; empty when nothing plays (no sound manager, an empty
// name, or a sound the manager refuses, cannot find or has already ended).
std::shared_ptr<ISoundInstance> PlaySoundByName(const std::string& name);
} // namespace ox
