#pragma once

// Achievement events: what any hierarchy object reports to the achievement
// system (CHierarchyObject::NotifyAchievementEvent). The event goes to the
// achievements object of the project that owns the object's hierarchy; the
// project classes implement the receiving side.
//
// The enumerations belong to the achievement system; their names are in
// Core/VellEnums.h.

#include <cstdint>
#include <memory>

namespace ox
{
class CHierarchyObject;

enum EAchievementCategory : int32_t
{
    AC_UNKNOWN = 0,
    AC_ACHIEVEMENT = 1,
    AC_ACTION = 2,
    AC_FRIEND = 3,
    AC_GAME = 4,
    AC_HIDDENOBJECT = 5,
    AC_HINT = 6,
    AC_ITEM = 7,
    AC_LEVEL = 8,
    AC_MINIGAME = 9,
    AC_DIFFICULTY = 10,
    AC_CUTSCENE = 11,
    AC_CHAPTER = 12,
};

// 10 to 15 are no events.
enum EAchievementEvent : int32_t
{
    AE_NONE = 0,
    AE_ENTER = 1,
    AE_LEAVE = 2,
    AE_START = 3,
    AE_FINISH = 4,
    AE_COLLECT = 5,
    AE_USE = 6,
    AE_INVITE = 7,
    AE_MOVE = 8,
    AE_RETRY = 9,
    AE_CHANGE = 16,
};

// Multiples of 256; 256 itself is no attribute.
enum EAchievementEventAttribute : int32_t
{
    AEA_NONE = 0,
    AEA_SKIP = 512,
    AEA_CANCEL = 768,
    AEA_GOOD = 1024,
    AEA_WRONG = 1280,
};

struct SAchievementEvent
{
    std::shared_ptr<CHierarchyObject> m_Source;
    EAchievementCategory m_Category{};
    EAchievementEvent m_Event{};
    EAchievementEventAttribute m_Attribute = AEA_NONE;
    std::shared_ptr<CHierarchyObject> m_Related;
    float m_Value = 0.0f;    // the game time in seconds
    bool m_HasValue = false; // the game time was given
    // The receiver could not handle it yet and offers it again later.
    bool m_Delayed = false;
};

// The achievements object of a project: takes the events.
class IAchievementsRole
{
public:
    virtual ~IAchievementsRole() = default;
    virtual void Notify(const SAchievementEvent& event) = 0;
};
} // namespace ox
