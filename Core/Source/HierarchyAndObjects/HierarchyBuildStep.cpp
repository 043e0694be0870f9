// The build step: prepares a freshly loaded hierarchy for the game. What
// plays no part at run time is removed, list groups are folded into their
// owners (their entries then stand beside the owner's other children, found
// by the list's name prefix), lip-sync actions prepare their lip data, and
// what remains is counted.
//
// The classes tested here belong to higher modules; they are found by name,
// and what is called on them goes through the roles of BuildRoles.h.

#include "HierarchyAndObjects/BuildCounts.h"
#include "HierarchyAndObjects/BuildRoles.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ClassField.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ValueText.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace
{
constexpr const char* kFunction = "ox::CHierarchy::BuildHierarchy";
// The variant kind of list fields.
constexpr uint32_t kListKind = 1;

// Objects removed and objects seen over every build of the process.
std::atomic<uint64_t> s_TotalRemoved{0};
std::atomic<uint64_t> s_TotalSeen{0};

using ObjectList = std::vector<std::weak_ptr<CHierarchyObject>>;

// The classes the build tests against; a class that is not registered
// matches nothing.
struct SBuildClasses
{
    std::shared_ptr<CClassTypeInfo> m_Group = FindClassByName("CGroup", false);
    std::shared_ptr<CClassTypeInfo> m_PlatformFilter = FindClassByName("CPlatformFilter", false);
    std::shared_ptr<CClassTypeInfo> m_DelayAction = FindClassByName("CDelayAction", false);
    std::shared_ptr<CClassTypeInfo> m_GroupAction = FindClassByName("CGroupAction", false);
    std::shared_ptr<CClassTypeInfo> m_Track = FindClassByName("CTrack", false);
    std::shared_ptr<CClassTypeInfo> m_LipsyncComment = FindClassByName("CInvokeLipsyncCommentAction", false);
    std::shared_ptr<CClassTypeInfo> m_LipsyncMajorComment =
        FindClassByName("CInvokeLipsyncMajorCommentAction", false);
    std::shared_ptr<CClassTypeInfo> m_Panel = FindClassByName("CPanel", false);
    std::shared_ptr<CClassTypeInfo> m_Action = FindClassByName("CActionLogic", false);
    std::shared_ptr<CClassTypeInfo> m_Condition = FindClassByName("CCondition", false);
    std::shared_ptr<CClassTypeInfo> m_Key = FindClassByName("CKey", false);
    std::shared_ptr<CClassTypeInfo> m_Scenario = FindClassByName("CScenario", false);
    std::shared_ptr<CClassTypeInfo> m_ScenarioEx = FindClassByName("CScenarioEx", false);
};

bool IsExactly(const CHierarchyObject& object, const std::shared_ptr<CClassTypeInfo>& type)
{
    return type && object.GetTypeInfoRaw() == type.get();
}

bool IsA(const CHierarchyObject& object, const std::shared_ptr<CClassTypeInfo>& type)
{
    return object.IsType(type.get());
}

// The entry's object while it is still part of the hierarchy.
std::shared_ptr<CHierarchyObject> Live(const std::weak_ptr<CHierarchyObject>& entry,
                                       const CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyObject> object = entry.lock();
    return object && object->IsAlive() && object->GetCHierarchy() == &hierarchy ? object : nullptr;
}

// The owner's class declares a list field of that name.
bool DeclaresList(const CHierarchyObject& owner, const std::string& name)
{
    const CClassTypeInfo* type = owner.GetTypeInfoRaw();
    if (!type)
    {
        return false;
    }
    for (const std::shared_ptr<CClassField>& field : type->GetFields())
    {
        if (field && field->GetVariantKind() == kListKind && field->GetName() == name)
            return true;
    }
    return false;
}

bool IsListGroup(const CHierarchyObject& object, const SBuildClasses& classes)
{
    return object.IsHidden() && IsExactly(object, classes.m_Group);
}

bool IsRemoveSet(const CHierarchyObject& filter)
{
    std::string text;
    bool remove = false;
    return filter.GetPropertyText("", "Remove", text) && StringToBool(text.c_str(), text.size(), remove) &&
           remove;
}

// Moves the group's entries under the owner as "<group>_<entry>" and removes
// the group; false (the group and its remaining entries kept) when an entry
// cannot be moved.
bool FoldListGroup(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& group,
                   const std::shared_ptr<CHierarchyObject>& owner)
{
    const std::string prefix = group->GetName() + "_";
    while (group->GetChildCount() > 0)
    {
        std::shared_ptr<CHierarchyObject> entry = group->GetChild(0);
        if (!entry)
        {
            return false;
        }
        // Refused when another entry of the group already has the name: the
        // entry keeps its own then.
        entry->SetName(prefix + entry->GetName());
        // A name the owner already uses (a direct entry of the same list)
        // would refuse the move and keep the entry in the group for ever: a
        // unique name keeps it in the list instead.
        if (owner->FindChildRaw(entry->GetName()))
        {
            entry->SetName(CHierarchy::MakeUniqueName(*owner, entry->GetName()));
        }
        if (!entry->MoveTo(owner, false))
        {
            OX_LOG_WARNING(kFunction, 1, "List group %s kept: its entry %s cannot move to its owner",
                           group->GetNameAbsolute().c_str(), entry->GetName().c_str());
            return false;
        }
    }
    hierarchy.RemoveObject(group);
    return true;
}

// The nearest scenario above the key decides; none counts as outside.
bool IsInExtendedScenario(const CHierarchyObject& key, const SBuildClasses& classes)
{
    for (const CHierarchyObject* ancestor = key.GetParentRaw(); ancestor; ancestor = ancestor->GetParentRaw())
    {
        if (IsA(*ancestor, classes.m_ScenarioEx))
            return true;
        if (IsA(*ancestor, classes.m_Scenario))
            return false;
    }
    return false;
}

void CountKept(const ObjectList& list, const CHierarchy& hierarchy, const SBuildClasses& classes,
               SBuildCounts& counts)
{
    for (const auto& entry : list)
    {
        std::shared_ptr<CHierarchyObject> object = Live(entry, hierarchy);
        if (!object)
            continue;
        if (IsExactly(*object, classes.m_Panel))
        {
            ++counts.m_Panels;
            const auto* panel = dynamic_cast<const IPanelRole*>(object.get());
            if (!panel || panel->GetTextureName().empty())
                ++counts.m_PanelsWithoutTexture;
        }
        else if (IsA(*object, classes.m_Action))
        {
            ++counts.m_Actions;
        }
        else if (IsA(*object, classes.m_Condition))
        {
            ++counts.m_Conditions;
        }
        else if (IsA(*object, classes.m_Key))
        {
            if (IsInExtendedScenario(*object, classes))
                ++counts.m_KeysInExtendedScenarios;
            else
                ++counts.m_KeysOutsideExtendedScenarios;
        }
        if (IsA(*object, classes.m_Panel))
        {
            ++counts.m_PanelObjects;
        }
    }
}
} // namespace

void CHierarchy::BuildHierarchy(SBuildCounts* counts)
{
    ScopedLock lock(CreationLock());
    const SBuildClasses classes;

    // Every pass walks this list; what an earlier step removed is skipped.
    ObjectList list;
    {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        GetAllObjects(objects);
        list.assign(objects.begin(), objects.end());
    }

    // Empty list groups, list groups whose owner declares no such list, and
    // platform filters that remove their part of the scene.
    for (const auto& entry : list)
    {
        std::shared_ptr<CHierarchyObject> object = Live(entry, *this);
        if (!object)
            continue;
        if (IsListGroup(*object, classes))
        {
            const CHierarchyObject* parent = object->GetParentRaw();
            if (object->GetChildCount() == 0 || (parent && !DeclaresList(*parent, object->GetName())))
            {
                RemoveObject(object);
                continue;
            }
        }
        if (IsA(*object, classes.m_PlatformFilter) && IsRemoveSet(*object))
        {
            RemoveObject(object);
        }
    }

    // Delay and group actions with nothing to fire.
    for (const auto& entry : list)
    {
        std::shared_ptr<CHierarchyObject> object = Live(entry, *this);
        if (object && object->GetChildCount() == 0 &&
            (IsExactly(*object, classes.m_DelayAction) || IsExactly(*object, classes.m_GroupAction)))
        {
            RemoveObject(object);
        }
    }

    // List groups fold into their owners.
    for (const auto& entry : list)
    {
        std::shared_ptr<CHierarchyObject> object = Live(entry, *this);
        if (!object || !IsListGroup(*object, classes))
            continue;
        std::shared_ptr<CHierarchyObject> owner = object->GetParent();
        if (owner && DeclaresList(*owner, object->GetName()))
            FoldListGroup(*this, object, owner);
    }

    // Tracks drop the keys that add nothing; a track without keys goes.
    for (const auto& entry : list)
    {
        std::shared_ptr<CHierarchyObject> object = Live(entry, *this);
        if (!object || !IsA(*object, classes.m_Track))
            continue;
        auto* track = dynamic_cast<ITrackRole*>(object.get());
        if (track && track->Optimize())
            RemoveObject(object);
    }

    // Lip-sync actions prepare their lip data now rather than when they play.
    for (const auto& entry : list)
    {
        std::shared_ptr<CHierarchyObject> object = Live(entry, *this);
        if (!object ||
            !(IsA(*object, classes.m_LipsyncMajorComment) || IsA(*object, classes.m_LipsyncComment)))
            continue;
        if (auto* action = dynamic_cast<ILipsyncActionRole*>(object.get()))
            action->PrepareLipData();
    }

    uint32_t kept = 0;
    for (const auto& entry : list)
    {
        kept += Live(entry, *this) ? 1 : 0;
    }
    const auto seen = static_cast<uint32_t>(list.size());
    const uint32_t removed = seen - kept;
    const uint64_t totalRemoved = s_TotalRemoved += removed;
    const uint64_t totalSeen = s_TotalSeen += seen;
    // Nothing seen yet (empty hierarchies only) is no removal at all.
    const uint64_t percent = totalSeen == 0 ? 0 : totalRemoved * 100 / totalSeen;
    OX_LOG_INFO(kFunction, 1, " Removed objects: %d form %d, [TOTAL: %d from %d, %d%%]",
                static_cast<int>(removed), static_cast<int>(kept), static_cast<int>(totalRemoved),
                static_cast<int>(totalSeen), static_cast<int>(percent));

    if (counts)
    {
        SBuildCounts result;
        result.m_Name = m_Name;
        result.m_Kept = kept;
        result.m_Removed = removed;
        CountKept(list, *this, classes, result);
        // Keys outside extended scenarios count as removed: their tracks
        // keep them packed as track data, not as objects.
        result.m_Kept -= result.m_KeysOutsideExtendedScenarios;
        result.m_Removed += result.m_KeysOutsideExtendedScenarios;
        *counts = std::move(result);
    }
}
} // namespace ox
