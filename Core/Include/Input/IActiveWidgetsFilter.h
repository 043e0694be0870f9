#pragma once

// Which widgets may take pointer input now. Features that restrict input fill
// an entry under their own priority; the highest non-empty entry is in force.
// Widgets being dragged or grabbed are "used" and never found under a point.

#include "Input/GestureTypes.h"

#include <memory>
#include <string>

namespace ox
{
class CHierarchyObject;

namespace EInputPriority
{
enum TYPE : int32_t
{
    EVIDENCE = 0,
    MINIGAME = 1,
    HO_PUNISH = 2,
    INV_ITEM = 3,
    MATCHMANY = 5,
    CUTSCENE = 6,
    CURSOR_ANIMATION = 7,
    SUDDEN_ZOOM = 8,
    MAPSWITCH = 9,
    TUTORIAL = 10,
    DIALOG = 11,
};
// The name of a priority; "UNKNOWN" for values without one.
const char* ToString(int32_t priority);
} // namespace EInputPriority

class IActiveWidgetsFilter
{
public:
    virtual ~IActiveWidgetsFilter() = default;

    virtual void ClearAllowedWidgets(EInputPriority::TYPE priority) = 0;
    virtual void AllowWidget(const std::shared_ptr<CHierarchyObject>& widget,
                             EInputPriority::TYPE priority) = 0;
    virtual void ClearBlockedClasses(EInputPriority::TYPE priority) = 0;
    virtual void BlockClass(const std::string& className, EInputPriority::TYPE priority) = 0;
    virtual void ClearAllowedClasses(EInputPriority::TYPE priority) = 0;
    // Empties the entry; it stays in the list.
    virtual void ClearPriority(EInputPriority::TYPE priority) = 0;
    virtual void AllowClass(const std::string& className, EInputPriority::TYPE priority) = 0;
    virtual void ClearGestureTypes(EInputPriority::TYPE priority) = 0;
    virtual void SetGestureTypes(const CGestureTypeSet& types, EInputPriority::TYPE priority) = 0;
    virtual void ClearUnrestrictedWidgets(EInputPriority::TYPE priority) = 0;
    virtual void AddUnrestrictedWidget(const std::shared_ptr<CHierarchyObject>& widget,
                                       EInputPriority::TYPE priority) = 0;
    virtual bool IsWidgetActive(const CHierarchyObject* widget) = 0;
    virtual void ClearAll() = 0;
    // The name of the priority in force, or "NO FILTER".
    virtual std::string GetDescription() = 0;
    virtual void SetForceNoFilter(bool force) = 0;
    virtual void AddUsedWidget(const std::shared_ptr<CHierarchyObject>& widget) = 0;
    virtual void RemoveUsedWidget(const std::shared_ptr<CHierarchyObject>& widget) = 0;
    virtual void FilterGestureTypes(const std::shared_ptr<CHierarchyObject>& widget,
                                    CGestureTypeSet& types) = 0;
};
} // namespace ox
