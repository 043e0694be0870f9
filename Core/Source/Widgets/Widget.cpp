#include "Widgets/Widget.h"

#include "RTTI/ClassFieldImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"
#include "Widgets/Components/HighlightComponent.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CWidget, "CWidget", 0)

namespace
{
// The triggers the input entries and the click entry fire.
const char* const kInputTriggers[] = {
    "OnDragStart",         "OnDragUpdate",   "OnDragEnd",        "OnDragCancel",      "OnGrabStart",
    "OnGrabUpdate",        "OnGrabEnd",      "OnGrabCancel",     "OnRotateStart",     "OnRotateUpdate",
    "OnRotateEnd",         "OnRotateCancel", "OnZoomStart",      "OnZoomUpdate",      "OnZoomEnd",
    "OnZoomCancel",        "OnGestureStart", "OnGestureUpdate",  "OnGestureEnd",      "OnGestureCancel",
    "OnGestureRecognized", "OnMouseClick",   "OnMouseLeftClick", "OnMouseRightClick", "OnMouseMiddleClick",
    "OnTouchClick",        "OnClick",
};

// The highlight component under the widget (a child, or a grandchild below
// a non-widget node) that belongs to it.
std::shared_ptr<CHighlightComponent> FindHighlightComponent(const CWidget& widget)
{
    for (CHierarchyObject* child : widget.GetChildren())
    {
        if (auto* component = dynamic_cast<CHighlightComponent*>(child))
            return std::static_pointer_cast<CHighlightComponent>(component->GetSelf());
        if (dynamic_cast<CWidget*>(child))
            continue;
        for (CHierarchyObject* grandChild : child->GetChildren())
            if (auto* component = dynamic_cast<CHighlightComponent*>(grandChild))
                return std::static_pointer_cast<CHighlightComponent>(component->GetSelf());
    }
    return nullptr;
}
} // namespace

bool CWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* trigger : kInputTriggers)
        type->AddTriggerDef(MakeTriggerDef<void()>(trigger));
    type->AddField(OX_RTTI_FIELD(type, CWidget, m_HitmapFile, "", "Hitmap file")) << FieldFlags{CFF_FILENAME};
    return true;
}

CWidget::CWidget()
{
    m_StateFlags |= OSF_WIDGET;
}

void CWidget::SetNoInput(bool noInput)
{
    m_InputEnabled = !noInput;
    MakeChilds2DDirty();
}

void CWidget::GetGestureTypes(CGestureTypeSet& types) const
{
    types.Insert(EGestureType::Tap);
}

void CWidget::MouseEnter(const std::shared_ptr<CWidget>&, const vec2&) {}
void CWidget::MouseLeave(const std::shared_ptr<CWidget>&, const vec2&) {}
void CWidget::MouseMoveOver(const vec2&) {}
void CWidget::MouseButtonDown(int32_t) {}
void CWidget::MouseButtonUp(int32_t) {}

bool CWidget::MouseWheel(float, uint32_t)
{
    return false;
}

void CWidget::DragStart(SDragGestureEventInfo&) {}

void CWidget::DragUpdate(SDragGestureEventInfo& drag)
{
    SetPositionAbsolute(vec2{drag.position.x + drag.dragOffset.x, drag.position.y + drag.dragOffset.y});
}

void CWidget::DragEnd(SDragGestureEventInfo& drag)
{
    SetPositionAbsolute(vec2{drag.position.x + drag.dragOffset.x, drag.position.y + drag.dragOffset.y});
}

void CWidget::DragCancel(SDragGestureEventInfo&) {}

void CWidget::RaiseInputEvent(std::string_view name)
{
    FireTrigger(name);
    FireActions(name);
}

#define OX_WIDGET_ENTRY(Entry, Handler, Record)                                                              \
    void CWidget::Entry(Record& record)                                                                      \
    {                                                                                                        \
        Handler(record);                                                                                     \
        RaiseInputEvent(#Entry);                                                                             \
    }
OX_WIDGET_ENTRY(OnDragStart, DragStart, SDragGestureEventInfo)
OX_WIDGET_ENTRY(OnDragUpdate, DragUpdate, SDragGestureEventInfo)
OX_WIDGET_ENTRY(OnDragEnd, DragEnd, SDragGestureEventInfo)
OX_WIDGET_ENTRY(OnDragCancel, DragCancel, SDragGestureEventInfo)
OX_WIDGET_ENTRY(OnGrabStart, GrabStart, SGrabGestureEventInfo)
OX_WIDGET_ENTRY(OnGrabUpdate, GrabUpdate, SGrabGestureEventInfo)
OX_WIDGET_ENTRY(OnGrabEnd, GrabEnd, SGrabGestureEventInfo)
OX_WIDGET_ENTRY(OnGrabCancel, GrabCancel, SGrabGestureEventInfo)
OX_WIDGET_ENTRY(OnRotateStart, RotateStart, SRotationGestureEventInfo)
OX_WIDGET_ENTRY(OnRotateUpdate, RotateUpdate, SRotationGestureEventInfo)
OX_WIDGET_ENTRY(OnRotateEnd, RotateEnd, SRotationGestureEventInfo)
OX_WIDGET_ENTRY(OnRotateCancel, RotateCancel, SRotationGestureEventInfo)
OX_WIDGET_ENTRY(OnZoomStart, ZoomStart, SPinchGestureEventInfo)
OX_WIDGET_ENTRY(OnZoomUpdate, ZoomUpdate, SPinchGestureEventInfo)
OX_WIDGET_ENTRY(OnZoomEnd, ZoomEnd, SPinchGestureEventInfo)
OX_WIDGET_ENTRY(OnZoomCancel, ZoomCancel, SPinchGestureEventInfo)
OX_WIDGET_ENTRY(OnGestureStart, GestureStart, SGestureEventInfo)
OX_WIDGET_ENTRY(OnGestureUpdate, GestureUpdate, SGestureEventInfo)
OX_WIDGET_ENTRY(OnGestureEnd, GestureEnd, SGestureEventInfo)
OX_WIDGET_ENTRY(OnGestureCancel, GestureCancel, SGestureEventInfo)
OX_WIDGET_ENTRY(OnGestureRecognized, GestureRecognized, SGestureEventInfo)
#undef OX_WIDGET_ENTRY

void CWidget::Click(int32_t button, const vec2&)
{
    switch (button)
    {
    case 0:
        RaiseInputEvent("OnMouseClick");
        RaiseInputEvent("OnMouseLeftClick");
        RaiseInputEvent("OnClick");
        break;
    case 1:
        RaiseInputEvent("OnMouseClick");
        RaiseInputEvent("OnMouseRightClick");
        break;
    case 2:
        RaiseInputEvent("OnMouseClick");
        RaiseInputEvent("OnMouseMiddleClick");
        break;
    case 3:
        RaiseInputEvent("OnTouchClick");
        RaiseInputEvent("OnClick");
        break;
    default:
        break;
    }
}

void CWidget::StartHighlighter(bool start)
{
    if (const std::shared_ptr<CHighlightComponent> component = FindHighlightComponent(*this))
    {
        OX_LOG_INFO("ox::CWidget::StartHighlighter", 0, "Using custom highlight component in %s",
                    GetName().c_str());
        m_Highlight = component->GetHighlightSettings();
    }
    else
    {
        m_Highlight = SHighlightSettings{};
    }
    m_Highlight.start = start;
}
} // namespace ox
