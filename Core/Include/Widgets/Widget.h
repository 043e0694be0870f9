#pragma once

// The base of every widget. This holds what the object model and the input
// system ask of a widget so far: its kind bit, whether it is enabled and takes
// input, the gesture kinds it takes, the pointer and gesture handlers with
// their entries, the click entry and the highlighter's settings. Its other
// declarations and drawing come with the widget subsystem.

#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "Input/GestureTypes.h"

#include <string>
#include <string_view>

namespace ox
{
// What a highlighter runs with.
struct SHighlightSettings
{
    float glowIntensity = 0.9f;
    bool start = false;
    bool blinks = true;
    float red = 0.75f;
    float green = 0.66f;
    float blue = 0.008f;
    float rotationAmplitude = 0.01f;
    float scaleTime = 0.2f;
    float maxScale = 1.4f;
    bool drawIcon = true;
};

class CWidget : public CHierarchyObject2D, public IWidgetRole
{
    OX_RTTI_CLASS(CWidget, CHierarchyObject2D)
public:
    CWidget();

    bool IsEnabled() const override { return m_Enabled; }
    bool IsInputEnabled() const override { return m_InputEnabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    void SetInputEnabled(bool enabled) { m_InputEnabled = enabled; }
    // Sets or clears the no-input flag.
    void SetNoInput(bool noInput);

    // Adds the gesture kinds the widget takes (the base takes Tap).
    virtual void GetGestureTypes(CGestureTypeSet& types) const;
    // Bit 0 turns the fast grab off.
    virtual int32_t GetInputOptions() const { return 0; }
    // On touch devices the widget is picked up and dropped by taps.
    virtual bool IsGrabbedByTap() const { return false; }

    // Pointer handlers.
    virtual void MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position);
    virtual void MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position);
    virtual void MouseMoveOver(const vec2& position);
    virtual void MouseButtonDown(int32_t key);
    virtual void MouseButtonUp(int32_t key);
    virtual bool MouseWheel(float delta, uint32_t modifiers);

    // Overridable drag handlers; the base moves the widget with the drag on
    // update and end.
    virtual void DragStart(SDragGestureEventInfo& drag);
    virtual void DragUpdate(SDragGestureEventInfo& drag);
    virtual void DragEnd(SDragGestureEventInfo& drag);
    virtual void DragCancel(SDragGestureEventInfo& drag);
    virtual void GrabStart(SGrabGestureEventInfo&) {}
    virtual void GrabUpdate(SGrabGestureEventInfo&) {}
    virtual void GrabEnd(SGrabGestureEventInfo&) {}
    virtual void GrabCancel(SGrabGestureEventInfo&) {}
    virtual void RotateStart(SRotationGestureEventInfo&) {}
    virtual void RotateUpdate(SRotationGestureEventInfo&) {}
    virtual void RotateEnd(SRotationGestureEventInfo&) {}
    virtual void RotateCancel(SRotationGestureEventInfo&) {}
    virtual void ZoomStart(SPinchGestureEventInfo&) {}
    virtual void ZoomUpdate(SPinchGestureEventInfo&) {}
    virtual void ZoomEnd(SPinchGestureEventInfo&) {}
    virtual void ZoomCancel(SPinchGestureEventInfo&) {}
    virtual void GestureStart(SGestureEventInfo&) {}
    virtual void GestureUpdate(SGestureEventInfo&) {}
    virtual void GestureEnd(SGestureEventInfo&) {}
    virtual void GestureCancel(SGestureEventInfo&) {}
    virtual void GestureRecognized(SGestureEventInfo&) {}

    // Input entries: the handler, then the trigger and the script event of
    // the entry's name.
    void OnDragStart(SDragGestureEventInfo& drag);
    void OnDragUpdate(SDragGestureEventInfo& drag);
    void OnDragEnd(SDragGestureEventInfo& drag);
    void OnDragCancel(SDragGestureEventInfo& drag);
    void OnGrabStart(SGrabGestureEventInfo& grab);
    void OnGrabUpdate(SGrabGestureEventInfo& grab);
    void OnGrabEnd(SGrabGestureEventInfo& grab);
    void OnGrabCancel(SGrabGestureEventInfo& grab);
    void OnRotateStart(SRotationGestureEventInfo& rotation);
    void OnRotateUpdate(SRotationGestureEventInfo& rotation);
    void OnRotateEnd(SRotationGestureEventInfo& rotation);
    void OnRotateCancel(SRotationGestureEventInfo& rotation);
    void OnZoomStart(SPinchGestureEventInfo& pinch);
    void OnZoomUpdate(SPinchGestureEventInfo& pinch);
    void OnZoomEnd(SPinchGestureEventInfo& pinch);
    void OnZoomCancel(SPinchGestureEventInfo& pinch);
    void OnGestureStart(SGestureEventInfo& gesture);
    void OnGestureUpdate(SGestureEventInfo& gesture);
    void OnGestureEnd(SGestureEventInfo& gesture);
    void OnGestureCancel(SGestureEventInfo& gesture);
    void OnGestureRecognized(SGestureEventInfo& gesture);

    // Something is dragged or grabbed over this widget.
    virtual void OnDraggedOverEnter(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnDraggedOverMove(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnDraggedOverLeave(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnDraggedOverDrop(const std::shared_ptr<CWidget>&, SDragGestureEventInfo&) {}
    virtual void OnGrabbedOverEnter(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}
    virtual void OnGrabbedOverMove(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}
    virtual void OnGrabbedOverLeave(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}
    virtual void OnGrabbedOverDrop(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo&) {}

    // Button 0 left, 1 right, 2 middle, 3 tap.
    void Click(int32_t button, const vec2& position);

    // With a highlight component belonging to the widget its values, else
    // the widget's own.
    void StartHighlighter(bool start);
    const SHighlightSettings& GetHighlightSettings() const { return m_Highlight; }

    const std::string& GetHitmapFile() const { return m_HitmapFile; }
    void SetHitmapFile(const std::string& file) { m_HitmapFile = file; }

protected:
    // Fires the trigger, then the script event of that name.
    virtual void RaiseInputEvent(std::string_view name);

private:
    bool m_Enabled = true;
    bool m_InputEnabled = true;
    std::string m_HitmapFile;
    SHighlightSettings m_Highlight;
};
} // namespace ox
