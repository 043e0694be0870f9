#pragma once

// The base of the small objects designers attach to a widget to change how it
// behaves without a widget class of its own.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
class CWidget;

class CWidgetComponent : public CHierarchyObject
{
    OX_RTTI_CLASS(CWidgetComponent, CHierarchyObject)
public:
    // The parent when it is a widget, else the grandparent when that is one.
    std::shared_ptr<CWidget> GetOwnerWidget() const;
};
} // namespace ox
