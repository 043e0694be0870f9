#include "HierarchyAndObjects/SoundByName.h"

#include "HierarchyAndObjects/HierarchyServices.h"

namespace ox
{
std::shared_ptr<ISoundInstance> PlaySoundByName(const std::string& name)
{
    const auto& play = HierarchyServices().m_PlaySoundByName;
    if (name.empty() || !play)
    {
        return nullptr;
    }
    // Always a new instance: a sound already playing under the name goes on.
    return play(name, false).lock();
}
} // namespace ox
