#pragma once

// Achievement events: what any hierarchy object reports to the achievement
// system (CHierarchyObject::NotifyAchievementEvent). The event goes to the
// achievements object of the project that owns the object's hierarchy; the
// project classes implement the receiving side.
//
// The enumerations belong to the achievement system; only the values that
// the object model itself names are listed here.

#include <cstdint>
#include <memory>

namespace ox
{
class CHierarchyObject;

enum EAchievementCategory : int32_t
{
    AC_MINIGAME = 9,
};

enum EAchievementEvent : int32_t
{
    AE_LEAVE = 2,
    AE_FINISH = 4,
};

enum EAchievementEventAttribute : int32_t
{
    AEA_NONE = 0,
};

struct SAchievementEvent
{
    std::shared_ptr<CHierarchyObject> m_Source;
    EAchievementCategory m_Category{};
    EAchievementEvent m_Event{};
    EAchievementEventAttribute m_Attribute = AEA_NONE;
    std::shared_ptr<CHierarchyObject> m_Related;
    float m_Value = 0.0f;
    bool m_HasValue = false;
};

// The achievements object of a project: takes the events.
class IAchievementsRole
{
public:
    virtual ~IAchievementsRole() = default;
    virtual void Notify(const SAchievementEvent& event) = 0;
};
} // namespace ox
