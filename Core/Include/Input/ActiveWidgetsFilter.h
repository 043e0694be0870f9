#pragma once

// The active widgets filter: entries by ascending priority, the last
// non-empty one in force, and the widgets in use by a drag or grab.

#include "Input/IActiveWidgetsFilter.h"
#include "Utilities/VellGuid.h"

#include <list>
#include <vector>

namespace ox
{
struct ActiveWidgetsFilterEntry
{
    EInputPriority::TYPE priority = EInputPriority::EVIDENCE;
    std::vector<std::string> blockedClasses;
    std::vector<VELL_GUID> allowedWidgets;
    std::vector<std::string> allowedClasses;
    CGestureTypeSet gestureTypes;
    std::vector<VELL_GUID> unrestrictedWidgets;

    // Gesture kinds and unrestricted widgets alone do not make an entry.
    bool IsEmpty() const
    {
        return blockedClasses.empty() && allowedWidgets.empty() && allowedClasses.empty();
    }
};

class CActiveWidgetsFilter final : public IActiveWidgetsFilter
{
public:
    void ClearAllowedWidgets(EInputPriority::TYPE priority) override;
    void AllowWidget(const std::shared_ptr<CHierarchyObject>& widget, EInputPriority::TYPE priority) override;
    void ClearBlockedClasses(EInputPriority::TYPE priority) override;
    void BlockClass(const std::string& className, EInputPriority::TYPE priority) override;
    void ClearAllowedClasses(EInputPriority::TYPE priority) override;
    void ClearPriority(EInputPriority::TYPE priority) override;
    void AllowClass(const std::string& className, EInputPriority::TYPE priority) override;
    void ClearGestureTypes(EInputPriority::TYPE priority) override;
    void SetGestureTypes(const CGestureTypeSet& types, EInputPriority::TYPE priority) override;
    void ClearUnrestrictedWidgets(EInputPriority::TYPE priority) override;
    void AddUnrestrictedWidget(const std::shared_ptr<CHierarchyObject>& widget,
                               EInputPriority::TYPE priority) override;
    bool IsWidgetActive(const CHierarchyObject* widget) override;
    void ClearAll() override;
    std::string GetDescription() override;
    void SetForceNoFilter(bool force) override { m_forceNoFilter = force; }
    void AddUsedWidget(const std::shared_ptr<CHierarchyObject>& widget) override;
    void RemoveUsedWidget(const std::shared_ptr<CHierarchyObject>& widget) override;
    void FilterGestureTypes(const std::shared_ptr<CHierarchyObject>& widget, CGestureTypeSet& types) override;

    // For the debug overlay.
    bool IsForceNoFilter() const { return m_forceNoFilter; }
    const std::list<std::weak_ptr<CHierarchyObject>>& GetUsedWidgets() const { return m_usedWidgets; }

private:
    ActiveWidgetsFilterEntry* Find(EInputPriority::TYPE priority);
    ActiveWidgetsFilterEntry& FindOrCreate(EInputPriority::TYPE priority);
    void DropEmptyTail();

    std::list<ActiveWidgetsFilterEntry> m_entries;
    bool m_forceNoFilter = false;
    std::list<std::weak_ptr<CHierarchyObject>> m_usedWidgets;
};
} // namespace ox
