#pragma once

// The base of every widget. This holds only what the object model asks of a
// widget so far (its kind bit, whether it is enabled and takes input); its
// declarations, input handling and drawing come with the widget subsystem.

#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/ObjectRoles.h"

namespace ox
{
class CWidget : public CHierarchyObject2D, public IWidgetRole
{
    OX_RTTI_CLASS(CWidget, CHierarchyObject2D)
public:
    CWidget();

    bool IsEnabled() const override { return m_Enabled; }
    bool IsInputEnabled() const override { return m_InputEnabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    void SetInputEnabled(bool enabled) { m_InputEnabled = enabled; }

private:
    bool m_Enabled = true;
    bool m_InputEnabled = true;
};
} // namespace ox
