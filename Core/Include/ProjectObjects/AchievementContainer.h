#pragma once

// The container of the game's achievement objects, as the achievements entry
// uses it: it takes one event at a time and answers what became of it. The
// achievement subsystem completes the class.

#include <cstdint>
#include <string>
#include <vector>

namespace ox
{
struct SAchievementEvent;

// One achievement of the container as developer tools show it.
struct SAchievementInfo
{
    bool m_Valid = false;
    bool m_Completed = false;
    float m_Progress = 0.0f;
    std::string m_Name;
};

class CAchievementContainer
{
public:
    // Answer bits of NotifyAchievements.
    static constexpr uint32_t kHandled = 0x1;
    static constexpr uint32_t kHandledToo = 0x2;
    static constexpr uint32_t kSaveWanted = 0x4;
    static constexpr uint32_t kRepeatDelayed = 0x8;

    virtual ~CAchievementContainer() = default;
    // Bit 0 or 1: handled; bit 2: save the achievements; bit 3: offer the
    // delayed events again before the remaining ones.
    virtual uint32_t NotifyAchievements(const SAchievementEvent& event);
    virtual void CompleteAllAchievements() {}
    // The achievements in container order.
    virtual void GetAchievements(std::vector<SAchievementInfo>& out) const { out.clear(); }
    // A user's achievement state was loaded into the container's hierarchy
    // (told only when completed achievements are kept across users).
    virtual void OnUserStateLoaded() {}
    // The current user started the named game content.
    virtual void OnUserStartedContent(const std::string& /*content*/) {}
};
} // namespace ox
