#pragma once

// A listener of the profile manager's events. The profile manager keeps the
// listeners that objects add through the project's services and calls them
// on profile events, on the thread that changed the profile; an object
// removes its listener when it goes away. Profiles are named by their key
// (the profile's identifier); contents by their name.

#include <cstdint>
#include <string>

namespace ox
{
class IProfileMonitor
{
public:
    virtual ~IProfileMonitor() = default;
    // In the order the profile manager declares them.
    virtual void OnContentStarted(const std::string& /*profileKey*/, const std::string& /*content*/) {}
    virtual void OnContentCompleted(const std::string& /*profileKey*/, const std::string& /*content*/,
                                    int32_t /*extra*/)
    {
    }
    virtual void OnProfilesSaved() {}
    virtual void OnProfileDeleted(const std::string& /*profileKey*/) {}
    virtual void OnSaveSlotDeleting(const std::string& /*profileKey*/, int32_t /*slot*/) {}
    virtual void OnActiveProfileSet(const std::string& /*profileKey*/) {}
    virtual void OnDifficultyChanged(const std::string& /*profileKey*/, int32_t /*difficulty*/) {}
};
} // namespace ox
