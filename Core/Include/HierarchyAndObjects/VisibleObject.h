#pragma once

// An object that can be shown and hidden; its visibility includes that of
// its visible ancestors. Its own visibility is the flag field "Visible" (bit
// 0x1 of the bool-fields word), set when it is made.

#include "HierarchyAndObjects/HierarchyObject.h"

namespace ox
{
struct SEventCallInfo;

class CVisibleObject : public CHierarchyObject
{
    OX_RTTI_CLASS(CVisibleObject, CHierarchyObject)
public:
    CVisibleObject();

    virtual void Show(const SEventCallInfo& info);
    virtual void Show();
    // Stores the value when it changes, notifies the field change and raises
    // the show or hide script event.
    virtual void SetVisible(bool visible);
    virtual void Hide();
    // False when the own flag is clear, else the nearest visible ancestor's
    // answer (true without one).
    virtual bool IsVisible() const;
    bool IsVisibleLocal() const { return (m_BoolFields & 0x1u) != 0; }
    virtual void OnVisibilityChange();
};
} // namespace ox
