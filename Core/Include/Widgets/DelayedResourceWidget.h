#pragma once

// A widget that puts off loading the graphics resources of everything below
// it until it is visible, so that large hidden branches cost nothing until
// they are shown. It declares nothing of its own.

#include "Widgets/Widget.h"

namespace ox
{
class CDelayedResourceWidget : public CWidget
{
    OX_RTTI_CLASS(CDelayedResourceWidget, CWidget)
public:
    // Loads its own drawables; its subtree's only when allowed and visible,
    // otherwise the load waits until the widget is shown.
    void LoadResources() override;
    // Unloads its own drawables; a waiting load is dropped.
    void UnloadResources() override;
    // Outside the editor the widget loads its subtree itself.
    bool CanLoadResources() const;
    bool DelaysResourceLoading() const override { return CanLoadResources(); }
    void OnVisibilityChange() override;
    // Loads the resources of every object below the widget, then tells them.
    void LoadResourcesForChildren();

    bool IsResourceLoadPending() const { return m_ResourcesPending; }

private:
    bool m_ResourcesPending = false;
};
} // namespace ox
