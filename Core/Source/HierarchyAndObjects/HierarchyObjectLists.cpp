// Action, condition and component lists of hierarchy objects. A list is not a
// member: the list named like a field of the object's class is the children
// of the object's hidden group of that name, then the object's direct
// children named after the list with an "_" suffix, each filtered by kind.
// Lists are collected afresh for every use.

#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "InlineList.h"
#include "RTTI/ClassField.h"
#include "Utilities/Log.h"

#include <memory>
#include <string>
#include <string_view>

namespace ox
{
namespace
{
// How many FireActions calls run nested inside one another, and the event
// of the outermost one. Actions fire on the main thread only.
int s_FireActionsDepth = 0;
std::string s_CurrentActionEvent;

// Most action lists are declared in this group.
constexpr std::string_view kEventsGroup = "Events";

// The list field of the object's class (its own description first): the
// field of that name without a group, else the one in the events group.
bool HasListField(const CHierarchyObject& object, std::string_view name)
{
    const CClassTypeInfo* type = object.GetTypeInfoRaw();
    if (!type)
    {
        return false;
    }
    return type->FindMemberByName("", name) || type->FindMemberByName(kEventsGroup, name);
}

// Calls add for every entry of the list that matches, in list order.
template <class Matches, class Add>
void CollectList(const CHierarchyObject& object, std::string_view name, Matches matches, Add add)
{
    if (const CHierarchyObject* group = CHierarchyObject::FindGroupByName(object, name))
    {
        for (CHierarchyObject* child : group->GetChildren())
        {
            if (matches(*child))
                add(*child);
        }
    }
    for (CHierarchyObject* child : object.GetChildren())
    {
        const std::string& childName = child->GetName();
        if (childName.size() > name.size() && childName[name.size()] == '_' &&
            std::string_view(childName).substr(0, name.size()) == name && matches(*child))
        {
            add(*child);
        }
    }
}
} // namespace

CHierarchyObject* CHierarchyObject::FindGroupByName(const CHierarchyObject& object, const CClassField& field)
{
    return FindGroupByName(object, field.GetName());
}

CHierarchyObject* CHierarchyObject::FindGroupByName(const CHierarchyObject& object, std::string_view name)
{
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (child->IsGroupNamed(name.data(), name.size()))
            return child;
    }
    return nullptr;
}

std::string CHierarchyObject::GetCurrentActionEvent()
{
    return s_CurrentActionEvent;
}

bool CHierarchyObject::FireActions(std::string_view eventName)
{
    const bool outermost = s_FireActionsDepth == 0;
    if (outermost)
    {
        s_CurrentActionEvent = eventName;
    }

    // Taken whole before any action runs, and held, so that actions that
    // change the tree or fire further events do not disturb the loop.
    TInlineList<std::shared_ptr<CHierarchyObject>> actions;
    if (HasListField(*this, eventName))
    {
        if (const std::shared_ptr<CClassTypeInfo> actionClass = FindClassByName("CActionLogic", false))
        {
            CollectList(
                *this, eventName,
                [&](const CHierarchyObject& child) { return child.IsType(actionClass.get()); },
                [&](CHierarchyObject& child)
                { actions.Add(std::static_pointer_cast<CHierarchyObject>(child.GetSelf())); });
        }
    }
    if (actions.Empty())
    {
        // An outermost call that fired nothing leaves no stale event name
        // behind for actions fired outside any list.
        if (outermost)
            s_CurrentActionEvent.clear();
        return false;
    }

    ++s_FireActionsDepth;
    bool fired = false;
    for (size_t i = 0; i < actions.Size(); ++i)
    {
        CHierarchyObject* pAction = actions[i].get();
        OX_ASSERT(pAction);
        if (!pAction)
            continue;
        if (IActionRole* action = dynamic_cast<IActionRole*>(pAction))
        {
            if (action->FireAction())
                fired = true;
        }
    }
    if (--s_FireActionsDepth == 0)
    {
        s_CurrentActionEvent.clear();
    }
    return fired;
}

bool CHierarchyObject::CheckConditionList(std::string_view listName, bool all)
{
    TInlineList<IConditionRole*> conditions;
    if (HasListField(*this, listName))
    {
        if (const std::shared_ptr<CClassTypeInfo> conditionClass = FindClassByName("CCondition", false))
        {
            CollectList(
                *this, listName,
                [&](const CHierarchyObject& child) { return child.IsType(conditionClass.get()); },
                [&](CHierarchyObject& child)
                {
                    if (IConditionRole* condition = dynamic_cast<IConditionRole*>(&child))
                        conditions.Add(condition);
                });
        }
    }
    for (size_t i = 0; i < conditions.Size(); ++i)
    {
        const bool holds = conditions[i]->Evaluate();
        if (all && !holds)
            return false;
        if (!all && holds)
            return true;
    }
    return all || conditions.Empty();
}

std::vector<CHierarchyObject*> CHierarchyObject::GetComponents() const
{
    std::vector<CHierarchyObject*> components;
    CollectList(
        *this, "Components",
        [](const CHierarchyObject& child) { return (child.GetStateFlags() & OSF_COMPONENT) != 0; },
        [&](CHierarchyObject& child) { components.push_back(&child); });
    return components;
}
} // namespace ox
