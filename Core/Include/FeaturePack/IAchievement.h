#pragma once

// One achievement as a platform provider's achievement service keeps it.

namespace ox
{
class IAchievement
{
public:
    virtual ~IAchievement() = default;
    // An achievement not achieved yet gets progress 1.0, is marked achieved
    // and is submitted to the platform.
    virtual void Unlock() = 0;
};
} // namespace ox
