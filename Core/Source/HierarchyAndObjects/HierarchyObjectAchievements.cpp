// Achievement events of hierarchy objects: handed to the achievements object
// of the project that owns the object's hierarchy.

#include "HierarchyAndObjects/AchievementEvent.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"

namespace ox
{
namespace
{
void Dispatch(const CHierarchyObject& object, SAchievementEvent& event, float value)
{
    CHierarchy* hierarchy = object.GetCHierarchy();
    std::shared_ptr<CHierarchyObject> project = hierarchy ? hierarchy->GetOwner() : nullptr;
    auto* owner = project ? dynamic_cast<IHierarchyOwnerRole*>(project.get()) : nullptr;
    std::shared_ptr<CHierarchyObject> achievements = owner ? owner->GetAchievements() : nullptr;
    auto* receiver = achievements ? dynamic_cast<IAchievementsRole*>(achievements.get()) : nullptr;
    if (!receiver)
    {
        return;
    }
    // Callers pass -1 for an event without a value.
    if (value >= 0.0f)
    {
        event.m_Value = value;
        event.m_HasValue = true;
    }
    receiver->Notify(event);
}
} // namespace

void CHierarchyObject::NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source,
                                              EAchievementEvent event, EAchievementCategory category,
                                              const std::shared_ptr<CHierarchyObject>& related, float value)
{
    NotifyAchievementEvent(source, event, AEA_NONE, category, related, value);
}

void CHierarchyObject::NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source,
                                              EAchievementEvent event, EAchievementCategory category,
                                              float value)
{
    NotifyAchievementEvent(source, event, AEA_NONE, category, nullptr, value);
}

void CHierarchyObject::NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source,
                                              EAchievementEvent event, EAchievementEventAttribute attribute,
                                              EAchievementCategory category,
                                              const std::shared_ptr<CHierarchyObject>& related, float value)
{
    SAchievementEvent record;
    record.m_Source = source;
    record.m_Event = event;
    record.m_Attribute = attribute;
    record.m_Category = category;
    record.m_Related = related;
    Dispatch(*this, record, value);
}

void CHierarchyObject::NotifyAchievementEvent(const std::shared_ptr<CHierarchyObject>& source,
                                              EAchievementEvent event, EAchievementEventAttribute attribute,
                                              EAchievementCategory category, float value)
{
    NotifyAchievementEvent(source, event, attribute, category, nullptr, value);
}
} // namespace ox
