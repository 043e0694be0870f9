#pragma once

// One running copy per user: an exclusive flock on "<bundle id>.lock" in the
// user's data folder, held until the lock object goes.

#include <string>

namespace ox
{
class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock (or held it already); false
    // when another process holds it. A lock file that cannot be opened is
    // logged and counts as held, so a read-only home does not stop the game.
    bool Acquire(const std::string& folder, const std::string& bundleId);
    void Release();

    // $XDG_DATA_HOME, else ~/.local/share, with a trailing '/'.
    static std::string DefaultFolder();

private:
    int m_File = -1;
};
} // namespace ox
