#include "Input/ActiveWidgetsFilter.h"

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ClassTypeInfo.h"

#include <algorithm>

namespace ox
{
const char* EInputPriority::ToString(int32_t priority)
{
    switch (priority)
    {
    case EVIDENCE:
        return "EVIDENCE";
    case MINIGAME:
        return "MINIGAME";
    case HO_PUNISH:
        return "HO_PUNISH";
    case INV_ITEM:
        return "INV_ITEM";
    case MATCHMANY:
        return "MATCHMANY";
    case CUTSCENE:
        return "CUTSCENE";
    case CURSOR_ANIMATION:
        return "CURSOR_ANIMATION";
    case SUDDEN_ZOOM:
        return "SUDDEN_ZOOM";
    case MAPSWITCH:
        return "MAPSWITCH";
    case TUTORIAL:
        return "TUTORIAL";
    case DIALOG:
        return "DIALOG";
    default:
        return "UNKNOWN";
    }
}

namespace
{
bool HoldsGuid(const std::vector<VELL_GUID>& guids, const VELL_GUID& guid)
{
    return std::any_of(guids.begin(), guids.end(), [&](const VELL_GUID& g) { return SameRecord(g, guid); });
}

bool HoldsName(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

ActiveWidgetsFilterEntry* CActiveWidgetsFilter::Find(EInputPriority::TYPE priority)
{
    for (ActiveWidgetsFilterEntry& entry : m_entries)
        if (entry.priority == priority)
            return &entry;
    return nullptr;
}

ActiveWidgetsFilterEntry& CActiveWidgetsFilter::FindOrCreate(EInputPriority::TYPE priority)
{
    if (ActiveWidgetsFilterEntry* entry = Find(priority))
        return *entry;
    m_entries.emplace_back();
    ActiveWidgetsFilterEntry* created = &m_entries.back();
    created->priority = priority;
    // std::list::sort is stable and keeps element addresses.
    m_entries.sort([](const ActiveWidgetsFilterEntry& a, const ActiveWidgetsFilterEntry& b)
                   { return a.priority < b.priority; });
    return *created;
}

void CActiveWidgetsFilter::DropEmptyTail()
{
    while (!m_entries.empty() && m_entries.back().IsEmpty())
        m_entries.pop_back();
}

void CActiveWidgetsFilter::ClearAllowedWidgets(EInputPriority::TYPE priority)
{
    if (ActiveWidgetsFilterEntry* entry = Find(priority))
        entry->allowedWidgets.clear();
}

void CActiveWidgetsFilter::AllowWidget(const std::shared_ptr<CHierarchyObject>& widget,
                                       EInputPriority::TYPE priority)
{
    ActiveWidgetsFilterEntry& entry = FindOrCreate(priority);
    if (widget)
        entry.allowedWidgets.push_back(widget->GetGUID());
}

void CActiveWidgetsFilter::ClearBlockedClasses(EInputPriority::TYPE priority)
{
    if (ActiveWidgetsFilterEntry* entry = Find(priority))
        entry->blockedClasses.clear();
}

void CActiveWidgetsFilter::BlockClass(const std::string& className, EInputPriority::TYPE priority)
{
    FindOrCreate(priority).blockedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearAllowedClasses(EInputPriority::TYPE priority)
{
    if (ActiveWidgetsFilterEntry* entry = Find(priority))
        entry->allowedClasses.clear();
}

void CActiveWidgetsFilter::ClearPriority(EInputPriority::TYPE priority)
{
    ClearBlockedClasses(priority);
    ClearAllowedClasses(priority);
    ClearAllowedWidgets(priority);
    ClearGestureTypes(priority);
    ClearUnrestrictedWidgets(priority);
}

void CActiveWidgetsFilter::AllowClass(const std::string& className, EInputPriority::TYPE priority)
{
    FindOrCreate(priority).allowedClasses.push_back(className);
}

void CActiveWidgetsFilter::ClearGestureTypes(EInputPriority::TYPE priority)
{
    if (ActiveWidgetsFilterEntry* entry = Find(priority))
        entry->gestureTypes.Clear();
}

void CActiveWidgetsFilter::SetGestureTypes(const CGestureTypeSet& types, EInputPriority::TYPE priority)
{
    FindOrCreate(priority).gestureTypes = types;
}

void CActiveWidgetsFilter::ClearUnrestrictedWidgets(EInputPriority::TYPE priority)
{
    if (ActiveWidgetsFilterEntry* entry = Find(priority))
        entry->unrestrictedWidgets.clear();
}

void CActiveWidgetsFilter::AddUnrestrictedWidget(const std::shared_ptr<CHierarchyObject>& widget,
                                                 EInputPriority::TYPE priority)
{
    ActiveWidgetsFilterEntry& entry = FindOrCreate(priority);
    if (widget)
        entry.unrestrictedWidgets.push_back(widget->GetGUID());
}

bool CActiveWidgetsFilter::IsWidgetActive(const CHierarchyObject* widget)
{
    if (!widget)
        return false;
    for (const std::weak_ptr<CHierarchyObject>& used : m_usedWidgets)
    {
        const std::shared_ptr<CHierarchyObject> held = used.lock();
        if (held.get() == widget)
            return false;
    }
    if (m_forceNoFilter)
        return true;
    DropEmptyTail();
    if (m_entries.empty())
        return true;
    const ActiveWidgetsFilterEntry& entry = m_entries.back();
    if (HoldsGuid(entry.allowedWidgets, widget->GetGUID()))
        return true;
    // The most derived class decides first.
    for (const CTypeInfo* type = widget->GetTypeInfoRaw(); type; type = type->GetSuperRaw())
    {
        if (HoldsName(entry.allowedClasses, type->GetName()))
            return true;
        if (HoldsName(entry.blockedClasses, type->GetName()))
            return false;
    }
    return true;
}

void CActiveWidgetsFilter::ClearAll()
{
    m_entries.clear();
}

std::string CActiveWidgetsFilter::GetDescription()
{
    DropEmptyTail();
    if (m_entries.empty())
        return "NO FILTER";
    return EInputPriority::ToString(m_entries.back().priority);
}

void CActiveWidgetsFilter::AddUsedWidget(const std::shared_ptr<CHierarchyObject>& widget)
{
    m_usedWidgets.push_back(widget);
}

void CActiveWidgetsFilter::RemoveUsedWidget(const std::shared_ptr<CHierarchyObject>& widget)
{
    m_usedWidgets.remove_if([&](const std::weak_ptr<CHierarchyObject>& used)
                            { return !used.owner_before(widget) && !widget.owner_before(used); });
}

void CActiveWidgetsFilter::FilterGestureTypes(const std::shared_ptr<CHierarchyObject>& widget,
                                              CGestureTypeSet& types)
{
    if (m_entries.empty())
        return;
    const ActiveWidgetsFilterEntry& entry = m_entries.back();
    if (widget && HoldsGuid(entry.unrestrictedWidgets, widget->GetGUID()))
        return;
    if (!entry.gestureTypes.Empty())
    {
        CGestureTypeSet narrowed;
        types.ForEach(
            [&](EGestureType type)
            {
                if (entry.gestureTypes.Contains(type))
                    narrowed.Insert(type);
            });
        types = narrowed;
    }
}
} // namespace ox
