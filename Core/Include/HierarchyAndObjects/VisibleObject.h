#pragma once

// An object that can be shown and hidden; its visibility includes that of
// its visible ancestors. Its own visibility is the flag field "Visible" (bit
// 0x1 of the bool-fields word), set when it is made. A change of the flag
// reaches the object and every visible object below it through
// OnVisibilityChange, as do re-parenting and moves of an ancestor.

#include "HierarchyAndObjects/HierarchyObject.h"

#include <vector>

namespace ox
{
struct SEventCallInfo;

class CVisibleObject : public CHierarchyObject
{
    OX_RTTI_CLASS(CVisibleObject, CHierarchyObject)
public:
    CVisibleObject();

    virtual void Show(const SEventCallInfo& info);
    // Shows a hidden object and fires "OnShow"; nothing when it is shown.
    virtual void Show();
    // Stores the value when it changes, notifies the field change and raises
    // the show or hide script event (no trigger).
    virtual void SetVisible(bool visible);
    // Hides a shown object and fires "OnHide"; nothing when it is hidden.
    virtual void Hide();
    // False when the own flag is clear, else the nearest visible ancestor's
    // answer (true without one).
    virtual bool IsVisible() const;
    bool IsVisibleLocal() const { return (m_BoolFields & 0x1u) != 0; }
    // Raises "OnVisibilityChanged"; 2-D objects also show or hide their
    // drawables.
    virtual void OnVisibilityChange();

    void OnPropertyChange(const CClassField& field) override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnParentMoved(CHierarchyObject& moved, int depth) override;
    void log(const char* text) override;

    // The object itself when it is a visible object, then every such object
    // below it, depth first in child order.
    static void CollectVisibleObjects(CHierarchyObject& root, std::vector<CVisibleObject*>& out);
};
} // namespace ox
