#pragma once

// The achievements of one platform provider, as the feature pack offers them.

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class IAchievement;

class IAchievementService
{
public:
    virtual ~IAchievementService() = default;
    // The registered achievements, in registration order.
    virtual std::vector<std::shared_ptr<IAchievement>> GetAchievements() = 0;
    // Clears every achievement on the platform (for Steam also those stored
    // for the player's account) and refreshes the registered ones.
    virtual void ResetAll() = 0;
    // Where the platform shows its achievement notifications: 0 top left,
    // 1 top right, 2 bottom left, 3 bottom right.
    virtual void SetNotificationPosition(int32_t position) = 0;
};
} // namespace ox
