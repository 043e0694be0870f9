#include "Widgets/Widget.h"

#include "FunctionInfo/Trigger.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Objects/HitmapImage.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberHandle.h"
#include "RTTI/TriggerDefImpl.h"
#include "SchemaAndProperty/DropDownList.h"
#include "Utilities/Log.h"
#include "Utilities/MathOps.h"
#include "WidgetDeclare.h"
#include "Widgets/Components/HighlightComponent.h"
#include "Widgets/GestureTypeInfo.h"
#include "Widgets/WidgetEvents.h"
#include "Widgets/WidgetFader.h"
#include "Widgets/WidgetHighlighter.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ox
{
OX_RTTI_IMPLEMENT_EX(CWidget, "CWidget", 0x1000, &wsev::g_WidgetEvents)

namespace
{
// One handle per declared property, and the access trigger's definition.
MemberHandle s_NoInputField;
MemberHandle s_EnabledField;
MemberHandle s_FitWidescreenField;
MemberHandle s_ActiveAreaOffsetField;
MemberHandle s_HitmapFileField;
MemberHandle s_WidgetComponentsField;
MemberHandle s_OnClickField;
std::weak_ptr<CTriggerDef> s_OnAccessChangedDef;

// The grid sizes of the clickability test, in the order they are tried.
constexpr int32_t kClickableGrids[] = {5, 7};

// Fires the trigger of that name with one argument, when the object has it.
template <class T> void FireTriggerWith(CWidget& widget, std::string_view name, T value)
{
    const std::shared_ptr<CTrigger> trigger = widget.FindTrigger(name);
    if (!trigger)
        return;
    SEventCallInfo info;
    info.m_Sender = widget.GetSelf();
    void* list[2] = {&info, &value};
    trigger->Raise(2, list);
}

// The highlight component among the widget's components, if any.
std::shared_ptr<CHighlightComponent> FindHighlightComponent(const CWidget& widget)
{
    for (CHierarchyObject* component : widget.GetComponents())
        if (auto* highlight = dynamic_cast<CHighlightComponent*>(component))
            return std::static_pointer_cast<CHighlightComponent>(highlight->GetSelf());
    // Components kept under a "WidgetComponents" node below the widget.
    for (CHierarchyObject* child : widget.GetChildren())
    {
        if (dynamic_cast<CWidget*>(child))
            continue;
        if (auto* highlight = dynamic_cast<CHighlightComponent*>(child))
            return std::static_pointer_cast<CHighlightComponent>(highlight->GetSelf());
        for (CHierarchyObject* grandChild : child->GetChildren())
            if (auto* highlight = dynamic_cast<CHighlightComponent*>(grandChild))
                return std::static_pointer_cast<CHighlightComponent>(highlight->GetSelf());
    }
    return nullptr;
}

// The widget's descendant widgets, depth first in child order.
void CollectDescendantWidgets(const CHierarchyObject& object, std::vector<std::shared_ptr<CWidget>>& out)
{
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (auto* widget = dynamic_cast<CWidget*>(child))
            out.push_back(std::static_pointer_cast<CWidget>(widget->GetSelf()));
        CollectDescendantWidgets(*child, out);
    }
}

// The editor offers the widget component classes for "WidgetComponents".
std::shared_ptr<IDropDownList> ComponentClasses()
{
    std::shared_ptr<CDropDownList> list = CDropDownList::MakeShared(BT_STRING);
    FillDropDownListWithClasses(list.get(), "CWidgetComponent");
    return list;
}

// The bit under the fractions (u, v) of the map; a map without data answers
// false.
bool TestHitmap(const CHitmapImage& map, float u, float v)
{
    if (!map.HasData())
        return false;
    const int32_t width = map.GetWidth();
    const int32_t height = map.GetHeight();
    const int32_t x = std::min(width - 1, static_cast<int32_t>(static_cast<float>(width) * u));
    const int32_t y = std::min(height - 1, static_cast<int32_t>(static_cast<float>(height) * v));
    return map.IsSet(x, y);
}

float Sign(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}
} // namespace

bool CWidget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CWidget;
    const std::string& name = type->GetName();
    const auto flag = [&](const char* fieldName, uint32_t mask)
    {
        return type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(MakeFieldKey(name, "", fieldName),
                                                                           offsetof(C, m_BoolFields), mask));
    };

    s_NoInputField.Assign(flag("No Input", NoInputFlag));
    s_EnabledField.Assign(flag("Enabled", EnabledFlag));
    // Declaration flag bit 25 marks the wide-screen flag.
    s_FitWidescreenField.Assign(flag("FitWidescreen", FitWidescreenFlag) << FieldFlags{1u << 25});
    s_ActiveAreaOffsetField.Assign(
        type->AddField(OX_RTTI_FIELD(type, C, m_ActiveAreaOffset, "", "Active Area Offset"))
        << FieldPrecision{1} << FieldStep{0.5f});
    s_HitmapFileField.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_HitmapFile, "", "Hitmap file"))
                             << FieldFlags{CFF_FILENAME}
                             << FieldDescription{"Provide a filename of a hitmap file."}
                             << FieldFileFilter{""});
    s_WidgetComponentsField.Assign(widgets::AddObjectList(type, "WidgetComponents", &ComponentClasses));
    CClassTypeInfo::SetDefaultCategory("Logic");
    s_OnClickField.Assign(widgets::AddActionList(type, "OnClick"));
    CClassTypeInfo::SetDefaultCategory("");

    type->AddFunction(MakeFunctionDef("IsEnabled", &C::IsEnabled, 2));
    type->AddFunction(MakeFunctionDef("IsInputEnabled", &C::IsInputEnabled, 2));
    type->AddFunction(MakeFunctionDef("SetEnabled", &C::SetEnabled, 2));
    type->AddFunction(MakeFunctionDef("SetNoInput", &C::SetNoInput, 2));
    type->AddFunction(MakeFunctionDef("FadeOut", &C::FadeOut, 2));
    type->AddFunction(MakeFunctionDef("FadeIn", &C::FadeIn, 2));
    type->AddFunction(MakeFunctionDef("HighlighterEnded", &C::HighlighterEnded, 0));

    for (const char* trigger :
         {"OnMouseEnter", "OnMouseLeave", "OnMouseMoveOver", "OnMouseButtonDown", "OnMouseLeftButtonDown",
          "OnMouseRightButtonDown", "OnMouseMiddleButtonDown", "OnMouseButtonUp", "OnMouseLeftButtonUp",
          "OnMouseRightButtonUp", "OnMouseMiddleButtonUp"})
        type->AddTriggerDef(MakeTriggerDef<void()>(trigger));
    type->AddTriggerDef(MakeTriggerDef<void(vec2)>("OnClick"));
    for (const char* trigger :
         {"OnTouchClick", "OnMouseClick", "OnMouseLeftClick", "OnMouseRightClick", "OnMouseMiddleClick",
          "OnRotateStart", "OnRotateUpdate", "OnRotateEnd", "OnRotateCancel", "OnZoomStart", "OnZoomUpdate",
          "OnZoomEnd", "OnZoomCancel", "OnFadeInFinished", "OnFadeOutFinished"})
        type->AddTriggerDef(MakeTriggerDef<void()>(trigger));
    s_OnAccessChangedDef = type->AddTriggerDef(MakeTriggerDef<void()>("OnAccessChanged"));
    for (const char* trigger : {"OnDragStart", "OnDragUpdate", "OnDragEnd", "OnDragCancel"})
        type->AddTriggerDef(MakeTriggerDef<void(SDragGestureEventInfo*)>(trigger));
    for (const char* trigger : {"OnGrabStart", "OnGrabUpdate", "OnGrabEnd", "OnGrabCancel"})
        type->AddTriggerDef(MakeTriggerDef<void(SGrabGestureEventInfo*)>(trigger));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnGamepadSelect"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnGamepadDeselect"));
    return true;
}

std::shared_ptr<CClassField> CWidget::AddFlagField(const std::shared_ptr<CClassTypeInfo>& type,
                                                   const char* name, uint32_t mask)
{
    // The flags word lies at one offset in every widget class: the widget is
    // the first base of each.
    return type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(
        MakeFieldKey(type->GetName(), "", name), offsetof(CWidget, m_BoolFields), mask));
}

CWidget::CWidget()
{
    m_StateFlags |= OSF_WIDGET;
    m_BoolFields |= EnabledFlag;
}

CWidget::~CWidget() = default;

// ---- State ----------------------------------------------------------------------------

bool CWidget::IsEnabled() const
{
    return (m_BoolFields & EnabledFlag) != 0;
}

bool CWidget::IsInputEnabled() const
{
    return (m_BoolFields & NoInputFlag) == 0;
}

void CWidget::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return;
    m_BoolFields = enabled ? (m_BoolFields | EnabledFlag) : (m_BoolFields & ~EnabledFlag);
    NotifyFieldChanged(s_EnabledField.Get());
    FireTrigger(s_OnAccessChangedDef.lock());
}

void CWidget::SetNoInput(bool noInput)
{
    if (noInput == !IsInputEnabled())
        return;
    m_BoolFields = noInput ? (m_BoolFields | NoInputFlag) : (m_BoolFields & ~NoInputFlag);
    NotifyFieldChanged(s_NoInputField.Get());
    FireTrigger(s_OnAccessChangedDef.lock());
    RefreshState();
}

void CWidget::SetActiveAreaOffset(const vec2& offset)
{
    if (offset.x == m_ActiveAreaOffset.x && offset.y == m_ActiveAreaOffset.y)
        return;
    m_ActiveAreaOffset = offset;
    NotifyFieldChanged(s_ActiveAreaOffsetField.Get());
}

void CWidget::SetHitmapFileName(const std::string& file)
{
    // A loaded hit map stays; a file that could not be loaded is tried anew.
    m_HitmapFile = file;
    m_HitMapTried = false;
}

// ---- Point tests ------------------------------------------------------------------------

bool CWidget::HitTest(const vec2& point, const vec2& margin, bool forceHitmap)
{
    const vec2 local = PointWorldToLocal(point, true);
    const float w = GetWidth();
    const float h = GetHeight();
    const vec2 m = margin;
    if (!(-m.x < local.x && local.x < w + m.x) || !(-m.y < local.y && local.y < h + m.y))
        return false;
    const bool marginSet = std::fabs(m.x) > 0.1f || std::fabs(m.y) > 0.1f;
    if (marginSet && !forceHitmap)
        return true;
    // A file that could not be loaded is not asked for again on every test
    // (each pointer move would reopen it).
    if (!m_HitMap && !m_HitMapTried && !m_HitmapFile.empty())
        LoadHitmap();
    if (!m_HitMap)
        return true;
    const float u = std::clamp((local.x + m.x) / (2.0f * m.x + w), 0.0f, 1.0f);
    const float v = std::clamp((local.y + m.y) / (2.0f * m.y + h), 0.0f, 1.0f);
    return TestHitmap(*m_HitMap, u, v);
}

bool CWidget::IsPointInActiveArea(const vec2& point)
{
    return HitTest(point, m_ActiveAreaOffset, false);
}

void CWidget::LoadHitmap()
{
    m_HitMap.reset();
    m_HitMapTried = true;
    if (m_HitmapFile.empty())
        return;
    // The cache answers empty for a missing file or one without usable data.
    if (const auto& load = WidgetServices().m_LoadHitmap)
        m_HitMap = load(m_HitmapFile);
}

bool CWidget::ContainsWorldPoint(const vec2& point)
{
    if (!IsHierarchyFlagSet() && !IsInputEnabled())
        return true;
    return IsPointInActiveArea(point);
}

bool CWidget::AppendNonIntegerPlacement(std::string& text) const
{
    const auto whole = [](const vec2& v) { return std::floor(v.x) == v.x && std::floor(v.y) == v.y; };
    const size_t before = text.size();
    if (!whole(GetPosition()))
        text += " Position";
    if (!whole(GetPivot()))
        text += " Pivot";
    return text.size() != before;
}

bool CWidget::IsClickable(float& hitRatio)
{
    if (!m_HitMap && !m_HitMapTried && !m_HitmapFile.empty())
        LoadHitmap();
    int32_t visible = 0;
    int32_t covered = 0;
    for (const int32_t n : kClickableGrids)
    {
        if (m_HitMap)
            CountVisibleSamplesByHitmap(n, visible, covered);
        else
            CountVisibleSamplesInArea(n, visible, covered);
        // Nothing counted (a hit map that excludes every sample) gives 0.
        const int32_t total = visible + covered;
        hitRatio = total > 0 ? static_cast<float>(visible) / static_cast<float>(total) : 0.0f;
        if (visible > 0)
            return true;
    }
    return false;
}

// Counts one sample at the world point: this widget on top is visible.
static void CountSample(CWidget& widget, const vec2& point, int32_t& visible, int32_t& covered)
{
    const std::shared_ptr<CHierarchy> hierarchy = widget.GetHierarchy();
    const std::shared_ptr<CHierarchyObject> top = hierarchy ? hierarchy->HitTest(point, false) : nullptr;
    if (top.get() == &widget)
        ++visible;
    else
        ++covered;
}

void CWidget::CountVisibleSamplesByHitmap(int32_t n, int32_t& visible, int32_t& covered)
{
    if (!m_HitMap)
        return;
    const vec2 m = m_ActiveAreaOffset;
    const float w = GetWidth();
    const float h = GetHeight();
    const float xMin = std::min(-m.x, w + m.x);
    const float xMax = std::max(-m.x, w + m.x);
    const float yMin = std::min(-m.y, h + m.y);
    const float yMax = std::max(-m.y, h + m.y);
    for (int32_t j = 1; j <= n; ++j)
    {
        const float v = static_cast<float>(j) / static_cast<float>(n + 1);
        for (int32_t i = 1; i <= n; ++i)
        {
            const float u = static_cast<float>(i) / static_cast<float>(n + 1);
            if (!TestHitmap(*m_HitMap, u, v))
                continue;
            const vec2 local{xMin + (xMax - xMin) * u, yMin + (yMax - yMin) * v};
            CountSample(*this, PointLocalToWorld(local, true), visible, covered);
        }
    }
}

void CWidget::CountVisibleSamplesInArea(int32_t n, int32_t& visible, int32_t& covered)
{
    const vec2 m = m_ActiveAreaOffset;
    const float w = GetWidth();
    const float h = GetHeight();
    const vec2 corners[4] = {
        PointLocalToWorld(vec2{-m.x, -m.y}, true), PointLocalToWorld(vec2{w + m.x, -m.y}, true),
        PointLocalToWorld(vec2{-m.x, h + m.y}, true), PointLocalToWorld(vec2{w + m.x, h + m.y}, true)};
    const auto lerp = [](const vec2& a, const vec2& b, float t) {
        return vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    for (int32_t i = 1; i <= n; ++i)
    {
        const float s = static_cast<float>(i) / static_cast<float>(n + 1);
        // Along the two edges that start at the first and the third corner.
        const vec2 top = lerp(corners[0], corners[1], s);
        const vec2 bottom = lerp(corners[2], corners[3], s);
        for (int32_t j = 1; j <= n; ++j)
        {
            const vec2 point = lerp(top, bottom, static_cast<float>(j) / static_cast<float>(n + 1));
            if (!IsPointInActiveArea(point))
                ++covered;
            else
                CountSample(*this, point, visible, covered);
        }
    }
}

void CWidget::GetPointerOffset(vec2& offset)
{
    vec2 device{0.0f, 0.0f};
    const auto& loadInfo = WidgetServices().m_LoadInfoOffset;
    if (loadInfo && loadInfo(device))
    {
        // Into the widget's frame, leaving out the widget's own rotation.
        matrix4 inverse;
        Inverse(GetTransformation() * CreateRotationZ(-GetRotation()), inverse);
        offset = TransformVector(device, inverse);
        return;
    }
    offset = vec2{0.0f, 0.0f};
}

// ---- Fades and highlight ---------------------------------------------------------------

bool CWidget::IsFading() const
{
    return m_fader && m_fader->IsRunning();
}

void CWidget::CompleteFade()
{
    if (!m_fader)
        return;
    // Taken out first: the end steps may start a new fade.
    std::unique_ptr<CWidgetFader> fader = std::move(m_fader);
    fader->Finish();
}

void CWidget::DeleteFader()
{
    m_fader.reset();
}

void CWidget::OnFadeInFinished()
{
    FireTrigger("OnFadeInFinished");
}

void CWidget::OnFadeOutFinished()
{
    FireTrigger("OnFadeOutFinished");
}

void CWidget::FadeIn(float time)
{
    CompleteFade();
    OX_ASSERT(m_fader == nullptr && "m_fader == NULL");
    m_fader = std::make_unique<CWidgetFader>(*this, time, true);
}

void CWidget::FadeOut(float time)
{
    CompleteFade();
    OX_ASSERT(m_fader == nullptr && "m_fader == NULL");
    m_fader = std::make_unique<CWidgetFader>(*this, time, false);
}

void CWidget::StartHighlighter(bool transformAnimation)
{
    if (const std::shared_ptr<CHighlightComponent> component = GetHighlightComponent())
    {
        OX_LOG_INFO("ox::CWidget::StartHighlighter", 0, "Using custom highlight component in %s",
                    GetName().c_str());
        SHighlightSettings settings = component->GetHighlightSettings();
        settings.start = transformAnimation;
        StartHighlighter(settings);
        return;
    }
    SHighlightSettings settings;
    settings.start = transformAnimation;
    StartHighlighter(settings);
}

void CWidget::StartHighlighter(const SHighlightSettings& settings)
{
    m_Highlight = settings;
    const auto* panel = dynamic_cast<const IPanelRole*>(this);
    const std::string textureName = panel ? panel->GetTextureName() : std::string();
    if (m_Highlighter)
    {
        CancelTimer("EndingHighlighter");
        if (m_Highlighter->IsValidFor(textureName))
            m_Highlighter->RestartPulse();
        else
            m_Highlighter.reset();
    }
    if (!m_Highlighter)
        m_Highlighter = std::make_unique<CWidgetHighlighter>(*this, settings);

    m_Highlighter->ClearHighlighted();
    std::vector<std::shared_ptr<CWidget>> descendants;
    CollectDescendantWidgets(*this, descendants);
    SHighlightSettings childSettings = settings;
    childSettings.start = false;
    for (const std::shared_ptr<CWidget>& widget : descendants)
    {
        if (!widget || !widget->IsVisible())
            continue;
        widget->StartHighlighter(childSettings);
        m_Highlighter->AddHighlighted(widget);
    }
}

void CWidget::StopHighlighter(bool immediately)
{
    if (!m_Highlighter)
        return;
    // Copied: a linked widget's stop must not change the list being walked.
    const std::vector<std::weak_ptr<CWidget>> linked = m_Highlighter->GetHighlighted();
    for (const std::weak_ptr<CWidget>& weak : linked)
        if (const std::shared_ptr<CWidget> widget = weak.lock())
            widget->StopHighlighter(immediately);
    if (!m_Highlighter)
        return;
    if (immediately)
    {
        CancelTimer("EndingHighlighter");
        HighlighterEnded();
        return;
    }
    m_Highlighter->BeginEnding();
    StartTimer("EndingHighlighter", "HighlighterEnded", GetHighlighterEndTime(), true, false, false);
}

void CWidget::HighlighterEnded()
{
    m_Highlighter.reset();
}

float CWidget::GetHighlighterEndTime() const
{
    return m_Highlighter ? m_Highlighter->GetEndTime() : 0.0f;
}

std::shared_ptr<CHighlightComponent> CWidget::GetHighlightComponent() const
{
    return FindHighlightComponent(*this);
}

void CWidget::UpdateFaderAndHighlighter(float deltaTime)
{
    if (m_fader)
    {
        // Held aside while it runs: its end reaction may start a new fade.
        std::unique_ptr<CWidgetFader> fader = std::move(m_fader);
        fader->Update(deltaTime);
        if (fader->IsRunning() && !m_fader)
            m_fader = std::move(fader);
    }
    if (m_Highlighter)
        m_Highlighter->Update(deltaTime);
}

// ---- Input kinds ------------------------------------------------------------------------

void CWidget::GetGestureTypes(CGestureTypeSet& types) const
{
    types.Insert(EGestureType::Tap);
}

// ---- Pointer entries ---------------------------------------------------------------------

void CWidget::MouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    FireTrigger("OnMouseEnter");
    CallMouseEnterEvent(from, position);
}

void CWidget::MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    FireTrigger("OnMouseLeave");
    CallMouseLeaveEvent(to, position);
}

bool CWidget::CallMouseEnterEvent(const std::shared_ptr<CWidget>& widget, const vec2& position)
{
    return wsev::OnMouseEnter(*this, widget, position);
}

bool CWidget::CallMouseLeaveEvent(const std::shared_ptr<CWidget>& widget, const vec2& position)
{
    return wsev::OnMouseLeave(*this, widget, position);
}

void CWidget::MouseLeave()
{
    MouseLeave(nullptr, vec2{0.0f, 0.0f});
}

void CWidget::MouseMoveOver(const vec2& position)
{
    FireTrigger("OnMouseMoveOver");
    wsev::OnMouseMoveOver(*this, position);
}

void CWidget::MouseButtonDown(int32_t button, const vec2& position)
{
    static const char* const kTriggers[] = {"OnMouseButtonDown", "OnMouseLeftButtonDown",
                                            "OnMouseRightButtonDown", "OnMouseMiddleButtonDown"};
    MouseButtonEntry(kTriggers, true, button, position);
}

void CWidget::MouseButtonUp(int32_t button, const vec2& position)
{
    static const char* const kTriggers[] = {"OnMouseButtonUp", "OnMouseLeftButtonUp", "OnMouseRightButtonUp",
                                            "OnMouseMiddleButtonUp"};
    MouseButtonEntry(kTriggers, false, button, position);
}

void CWidget::MouseButtonEntry(const char* const (&triggers)[4], bool down, int32_t button,
                               const vec2& position)
{
    FireTrigger(triggers[0]);
    if (button >= 1 && button <= 3)
    {
        FireTrigger(triggers[button]);
        wsev::OnButtonSide(*this, down, button, position);
    }
    wsev::OnMouseButton(*this, down, button, position);
}

void CWidget::FireClickTrigger(const vec2& position)
{
    FireTriggerWith(*this, "OnClick", position);
}

void CWidget::Click(int32_t type, const vec2& position)
{
    switch (type)
    {
    case EClickType::LEFT:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseLeftClick");
        FireClickTrigger(position);
        FireActions("OnClick");
        break;
    case EClickType::RIGHT:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseRightClick");
        break;
    case EClickType::MIDDLE:
        FireTrigger("OnMouseClick");
        FireTrigger("OnMouseMiddleClick");
        break;
    case EClickType::TOUCH:
        FireTrigger("OnTouchClick");
        FireClickTrigger(position);
        FireActions("OnClick");
        break;
    default:
        break;
    }
    wsev::OnClickSide(*this, type, position);
    wsev::OnClick(*this, type, position);
}

void CWidget::HandleMouseWheel(float delta, uint32_t value)
{
    wsev::OnMouseWheel(*this, delta, value);
}

// ---- Overridable gesture operations ---------------------------------------------------

void CWidget::DragUpdate(SDragGestureEventInfo& drag)
{
    SetPositionAbsolute(vec2{drag.position.x + drag.dragOffset.x, drag.position.y + drag.dragOffset.y});
}

void CWidget::DragEnd(SDragGestureEventInfo& drag)
{
    DragUpdate(drag);
}

void CWidget::GrabUpdate(SGrabGestureEventInfo& grab)
{
    SetPositionAbsolute(vec2{grab.position.x + grab.grabOffset.x, grab.position.y + grab.grabOffset.y});
}

void CWidget::GrabEnd(SGrabGestureEventInfo& grab)
{
    GrabUpdate(grab);
}

void CWidget::RotateUpdate(SRotationGestureEventInfo& rotation)
{
    SetRotation(rotation.widgetRotation + rotation.rotation);
}

void CWidget::ZoomUpdate(SPinchGestureEventInfo& pinch)
{
    SetScale(vec2{pinch.widgetScale.x * pinch.scale, pinch.widgetScale.y * pinch.scale});
}

// ---- Gesture entries -----------------------------------------------------------------------

// Drags and grabs pass their record to the trigger.
#define OX_WIDGET_RECORD_ENTRY(Entry, Handler, Record)                                                       \
    void CWidget::Entry(Record& record)                                                                      \
    {                                                                                                        \
        Handler(record);                                                                                     \
        FireTriggerWith<Record*>(*this, "On" #Handler, &record);                                             \
    }
OX_WIDGET_RECORD_ENTRY(HandleDragStart, DragStart, SDragGestureEventInfo)
OX_WIDGET_RECORD_ENTRY(HandleDragUpdate, DragUpdate, SDragGestureEventInfo)
OX_WIDGET_RECORD_ENTRY(HandleDragEnd, DragEnd, SDragGestureEventInfo)
OX_WIDGET_RECORD_ENTRY(HandleDragCancel, DragCancel, SDragGestureEventInfo)
OX_WIDGET_RECORD_ENTRY(HandleGrabStart, GrabStart, SGrabGestureEventInfo)
OX_WIDGET_RECORD_ENTRY(HandleGrabUpdate, GrabUpdate, SGrabGestureEventInfo)
OX_WIDGET_RECORD_ENTRY(HandleGrabEnd, GrabEnd, SGrabGestureEventInfo)
OX_WIDGET_RECORD_ENTRY(HandleGrabCancel, GrabCancel, SGrabGestureEventInfo)
#undef OX_WIDGET_RECORD_ENTRY

// Rotations and zooms fire their trigger without argument.
#define OX_WIDGET_PLAIN_ENTRY(Entry, Handler, Record)                                                        \
    void CWidget::Entry(Record& record)                                                                      \
    {                                                                                                        \
        Handler(record);                                                                                     \
        FireTrigger("On" #Handler);                                                                          \
    }
OX_WIDGET_PLAIN_ENTRY(HandleRotateStart, RotateStart, SRotationGestureEventInfo)
OX_WIDGET_PLAIN_ENTRY(HandleRotateUpdate, RotateUpdate, SRotationGestureEventInfo)
OX_WIDGET_PLAIN_ENTRY(HandleRotateEnd, RotateEnd, SRotationGestureEventInfo)
OX_WIDGET_PLAIN_ENTRY(HandleRotateCancel, RotateCancel, SRotationGestureEventInfo)
OX_WIDGET_PLAIN_ENTRY(HandleZoomStart, ZoomStart, SPinchGestureEventInfo)
OX_WIDGET_PLAIN_ENTRY(HandleZoomUpdate, ZoomUpdate, SPinchGestureEventInfo)
OX_WIDGET_PLAIN_ENTRY(HandleZoomEnd, ZoomEnd, SPinchGestureEventInfo)
OX_WIDGET_PLAIN_ENTRY(HandleZoomCancel, ZoomCancel, SPinchGestureEventInfo)
#undef OX_WIDGET_PLAIN_ENTRY

// Gestures raise the script event only, and only with a record.
#define OX_WIDGET_GESTURE_ENTRY(Entry, Handler, Phase)                                                       \
    void CWidget::Entry(SGestureEventInfo* gesture)                                                          \
    {                                                                                                        \
        Handler(gesture);                                                                                    \
        if (gesture)                                                                                         \
            wsev::OnGesture(*this, Phase, gesture->position, static_cast<int32_t>(gesture->type),            \
                            static_cast<int32_t>(gesture->state));                                           \
    }
OX_WIDGET_GESTURE_ENTRY(HandleGestureStart, GestureStart, 0)
OX_WIDGET_GESTURE_ENTRY(HandleGestureUpdate, GestureUpdate, 1)
OX_WIDGET_GESTURE_ENTRY(HandleGestureEnd, GestureEnd, 2)
OX_WIDGET_GESTURE_ENTRY(HandleGestureCancel, GestureCancel, 3)
OX_WIDGET_GESTURE_ENTRY(HandleGestureRecognized, GestureRecognized, 4)
#undef OX_WIDGET_GESTURE_ENTRY

// ---- Game-pad entries -----------------------------------------------------------------------

void CWidget::HandleGamepadCursorEnter(int32_t pad, const vec2& position)
{
    wsev::OnGamepadCursor(*this, true, pad, position);
}

void CWidget::HandleGamepadCursorLeave(int32_t pad, const vec2& position)
{
    wsev::OnGamepadCursor(*this, false, pad, position);
}

void CWidget::HandleGamepadButtonDown(int32_t pad, const vec2& position, int32_t button, bool handled)
{
    wsev::OnGamepadButton(*this, true, pad, position, button, handled);
}

void CWidget::HandleGamepadButtonUp(int32_t pad, const vec2& position, int32_t button, bool handled)
{
    wsev::OnGamepadButton(*this, false, pad, position, button, handled);
}

void CWidget::HandleGamepadTriggerChange(int32_t pad, const vec2& position, int32_t trigger, float value)
{
    wsev::OnGamepadTriggerChange(*this, pad, position, trigger, value);
}

void CWidget::HandleGamepadThumbstickChange(int32_t pad, const vec2& position, int32_t stick,
                                            const vec2& value)
{
    wsev::OnGamepadThumbstickChange(*this, pad, position, stick, value);
}

// ---- Small operations --------------------------------------------------------------------

vec2 CWidget::GetTouchAreaExtension(float size)
{
    return GetTouchAreaExtensionForDpi(size, WidgetDpi());
}

vec2 CWidget::GetTouchAreaExtensionForDpi(float size, float dpi)
{
    const auto rotate = [](const vec2& v, float angle)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        return vec2{v.x * c - v.y * s, v.x * s + v.y * c};
    };
    const float need = size * 0.39370078f * dpi;
    const float rotation = GetRotationAbsolute();
    const vec2 extent = rotate(
        VectorLocalToWorld(vec2{GetWidth() + m_ActiveAreaOffset.x, GetHeight() + m_ActiveAreaOffset.y}),
        -rotation);
    const vec2 half{std::max(need - extent.x, 0.0f) * 0.5f, std::max(need - extent.y, 0.0f) * 0.5f};
    return rotate(VectorWorldToLocal(half), rotation);
}

// ---- Inherited ------------------------------------------------------------------------------

void CWidget::Update(float deltaTime)
{
    CHierarchyObject2D::Update(deltaTime);
    UpdateFaderAndHighlighter(deltaTime);
}

void CWidget::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    if (IsHierarchyFlagSet())
    {
        // The build system keeps no connections of these.
        for (const char* name : {"OnClick", "OnMouseEnter", "OnMouseLeave"})
            if (const std::shared_ptr<CTrigger> trigger = FindTrigger(name))
                trigger->ClearConnections();
        return;
    }
    const int32_t platform = WidgetPlatformCode();
    const bool fixedScreen = platform == 0 || platform == 1 || platform == 4 || platform == 9 ||
                             platform == 10 || platform == 11 || platform == 12;
    if (fixedScreen || !IsFitWidescreen())
        return;
    const vec2 window = WidgetWindowSize();
    const vec2 scale = GetScale();
    // A zero window height or scale x gives no ratio: the scale stays.
    if (window.y == 0.0f || scale.x == 0.0f)
        return;
    const float s = std::min(1.2499999f, (window.x / window.y) / 1.3333334f);
    SetScale(vec2{Sign(scale.x) * std::fabs(s), Sign(scale.y) * std::fabs(scale.y * s / scale.x)});
}

void CWidget::LoadResources()
{
    CHierarchyObject2D::LoadResources();
}

void CWidget::OnPropertyChange(const CClassField& field)
{
    CHierarchyObject2D::OnPropertyChange(field);
}

bool CWidget::KeepImageForTexture(std::shared_ptr<IGfxImage2D>& image, const std::string& texture)
{
    if (texture.empty())
    {
        if (image)
            RemoveGfx(image);
        image.reset();
        return false;
    }
    if (!image)
        image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    return image != nullptr;
}

void CWidget::OnVisibilityChange()
{
    CHierarchyObject2D::OnVisibilityChange();
    FireTrigger(s_OnAccessChangedDef.lock());
    RefreshState();
}

bool CWidget::CanFastForward(float& time)
{
    if (m_fader)
        return true;
    return CHierarchyObject2D::CanFastForward(time);
}

void CWidget::FastForward()
{
    CHierarchyObject2D::FastForward();
    CompleteFade();
}

void CWidget::log(const char* text)
{
    CHierarchyObject2D::log(text);
    static const char* const kFunction = "ox::CWidget::log";
    OX_LOG_INFO(kFunction, 0, "   IsEnabled: %d", IsEnabled() ? 1 : 0);
    OX_LOG_INFO(kFunction, 0, "   IsInputEnabled: %d", IsInputEnabled() ? 1 : 0);
}
} // namespace ox
