#pragma once

// A widget that writes what it is told into a journal, a listener that does
// the same, and a scene fixture with the widgets input manager's hooks.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Input/WidgetsInputManager.h"
#include "RttiTestSupport.h"
#include "Widgets/Widget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ox::test
{
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

inline void Note(const std::string& line)
{
    Journal().push_back(line);
}

inline std::string NameOf(const std::shared_ptr<CWidget>& widget)
{
    return widget ? widget->GetName() : "-";
}

inline size_t JournalCount(const std::string& line)
{
    size_t count = 0;
    for (const std::string& entry : Journal())
        count += entry == line;
    return count;
}

// Index of the first journal line, or -1.
inline int JournalIndex(const std::string& line)
{
    for (size_t i = 0; i < Journal().size(); ++i)
        if (Journal()[i] == line)
            return static_cast<int>(i);
    return -1;
}

class CJournalWidget : public CWidget
{
    OX_RTTI_CLASS(CJournalWidget, CWidget)
public:
    void GetGestureTypes(CGestureTypeSet& types) const override
    {
        CWidget::GetGestureTypes(types);
        m_Gestures.ForEach([&](EGestureType type) { types.Insert(type); });
    }
    int32_t GetInputOptions() const override { return m_Options; }
    bool IsGrabbedByTap() const override { return m_GrabbedByTap; }
    void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2&) override
    {
        Note(GetName() + " enter from " + NameOf(from));
    }
    void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2&) override
    {
        Note(GetName() + " leave to " + NameOf(to));
    }
    void MouseButtonDown(int32_t key, const vec2&) override
    {
        Note(GetName() + " down " + std::to_string(key));
    }
    void MouseButtonUp(int32_t key, const vec2&) override { Note(GetName() + " up " + std::to_string(key)); }
    void DragStart(SDragGestureEventInfo& drag) override
    {
        Note(GetName() + " DragStart");
        if (m_KeepRenderGroup)
            drag.renderGroup = -1;
    }
    void DragEnd(SDragGestureEventInfo& drag) override
    {
        Note(GetName() + " DragEnd");
        CWidget::DragEnd(drag);
    }
    void DragCancel(SDragGestureEventInfo&) override { Note(GetName() + " DragCancel"); }
    void GrabStart(SGrabGestureEventInfo& grab) override
    {
        Note(GetName() + " GrabStart under " + NameOf(grab.underWidget) + (grab.fastGrab ? " fast" : ""));
    }
    void GrabEnd(SGrabGestureEventInfo& grab) override
    {
        Note(GetName() + " GrabEnd drop " + NameOf(grab.dropTarget) + " under " + NameOf(grab.underWidget));
        if (m_RefuseDrop)
            grab.doNotDrop = true;
    }
    void GrabCancel(SGrabGestureEventInfo&) override { Note(GetName() + " GrabCancel"); }
    void ZoomCancel(SPinchGestureEventInfo&) override { Note(GetName() + " ZoomCancel"); }
    void GestureCancel(SGestureEventInfo* gesture) override
    {
        Note(GetName() + " GestureCancel " + (gesture ? GestureTypeName(gesture->type) : std::string("-")));
    }
    void OnDraggedOverEnter(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo&) override
    {
        Note(GetName() + " DraggedOverEnter " + NameOf(dragged));
    }
    void OnDraggedOverLeave(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo&) override
    {
        Note(GetName() + " DraggedOverLeave " + NameOf(dragged));
    }
    void OnDraggedOverDrop(const std::shared_ptr<CWidget>& dragged, SDragGestureEventInfo&) override
    {
        Note(GetName() + " DraggedOverDrop " + NameOf(dragged));
    }

    CGestureTypeSet m_Gestures;
    int32_t m_Options = 0;
    bool m_GrabbedByTap = false;
    bool m_RefuseDrop = false;
    bool m_KeepRenderGroup = false;

    // Connects the input triggers to functions that note their names.
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
};

class CJournalListener : public CHierarchyObject
{
    OX_RTTI_CLASS(CJournalListener, CHierarchyObject)
public:
    void OnListenerClick(const std::shared_ptr<CWidget>& widget, const vec2&, int32_t key, uint32_t) override
    {
        Note("listener click " + NameOf(widget) + " " + std::to_string(key));
    }
    void OnListenerKeyDown(int32_t key, uint32_t, bool handled) override
    {
        Note("listener key " + std::to_string(key) + (handled ? " handled" : " free"));
    }
    void OnListenerMouseMove(const std::shared_ptr<CWidget>& widget, const vec2&, uint32_t) override
    {
        Note("listener move " + NameOf(widget));
    }
    void OnListenerGestureBegan(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* gesture) override
    {
        Note("listener began " + NameOf(widget) + " " + GestureTypeName(gesture->type));
    }
    void OnListenerGamepadConnected(int32_t pad) override { Note("listener pad " + std::to_string(pad)); }
    bool KeyboardKeyDown(int key) override { return key == m_HandledKey; }

    int m_HandledKey = -1;
};

// Makes a scene and a manager over it whose hooks are installed; Close
// drops the manager and its hooks.
inline void OpenManagedScene(std::shared_ptr<CHierarchy>& scene,
                             std::shared_ptr<CWidgetsInputManager>& manager)
{
    Journal().clear();
    scene = CHierarchy::Create("scene");
    manager = CWidgetsInputManager::Create();
    manager->InstallHierarchyHooks();
    manager->SetHierarchy(scene);
}

inline void CloseManagedScene(std::shared_ptr<CWidgetsInputManager>& manager)
{
    manager.reset();
    CWidgetsInputManager::UninstallHierarchyHooks();
}

// A scene with a manager whose hooks are installed.
class WidgetInputFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureRegistered());
        OpenManagedScene(m_Scene, m_Manager);
    }
    void TearDown() override { CloseManagedScene(m_Manager); }

    // A widget of the given rectangle on the scene's root level.
    template <class T = CJournalWidget>
    std::shared_ptr<T> MakeWidget(const std::string& name, float x, float y, float size,
                                  const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto widget =
            std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
        widget->SetPosition(vec2{x, y});
        widget->SetWidth(size);
        widget->SetHeight(size);
        return widget;
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CWidgetsInputManager> m_Manager;
};
} // namespace ox::test
