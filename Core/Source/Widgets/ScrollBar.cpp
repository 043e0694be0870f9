#include "Widgets/ScrollBar.h"

#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/SoundByName.h"
#include "Interfaces/2D/IGfxImage2D.h"
#include "Interfaces/IGfxRenderer.h"
#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/SimpleLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ox
{
OX_RTTI_IMPLEMENT(CScrollBar, "CScrollBar", 0)

bool CScrollBar::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CScrollBar;
    using widgets::AsImageFile;
    type->AddField(OX_RTTI_FIELD(type, C, m_MinValue, "", "Min Value"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxValue, "", "Max Value"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Step, "", "Step"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SnapType, "", "Snap Type")) << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderAnimationSpeed, "", "Slider Animation Speed"));
    type->AddField(OX_RTTI_FIELD(type, C, m_Value, "", "Value"));
    type->AddField(OX_RTTI_FIELD(type, C, m_TopArrowHeight, "", "Top Arrow Height"));
    type->AddField(OX_RTTI_FIELD(type, C, m_BottomArrowHeight, "", "Bottom Arrow Height"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderHeight, "", "Slider Height"));
    type->AddField(OX_RTTI_FIELD(type, C, m_FlipBottomArrow, "", "Flip Bottom Arrow"));
    type->AddField(OX_RTTI_FIELD(type, C, m_HorizontalScrollbar, "", "Horizontal Scrollbar"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderOverForeground, "", "Slider Over Foreground"));
    type->AddField(OX_RTTI_FIELD(type, C, m_WrapBarUV, "", "Wrap Bar UV"));
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TopArrowSource, "", "Top Arrow Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the top arrow of the scroll bar."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_TopArrowOverSource, "", "Top Arrow Over Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the top arrow of the scroll bar "
               "when hovered."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BottomArrowSource, "", "Bottom Arrow Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the bottom arrow of the scroll bar."};
    AsImageFile(
        type->AddField(OX_RTTI_FIELD(type, C, m_BottomArrowOverSource, "", "Bottom Arrow Over Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the bottom arrow of the scroll "
               "bar when hovered."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_SliderSource, "", "Slider Source")))
        << FieldDescription{"Name of the image file to be used as a texture for the slider."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_SliderOverSource, "", "Slider Over Source")))
        << FieldDescription{"Name of the image file to be used as a texture for the slider when hovered."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BackgroundSource, "", "Background Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the background of the scroll bar."};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_ForegroundSource, "", "Foreground Source")))
        << FieldDescription{
               "Name of the image file to be used as a texture for the foreground of the scroll bar."};
    type->AddField(OX_RTTI_FIELD(type, C, m_SoundOnDragEnd, "", "Sound on drag end"));
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Plays mechanics sounds",
                          PlaysMechanicsSoundsFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_ArrowOverAlphaBlendMode, "", "Arrow Over Alpha Blend Mode"))
        << FieldFlags{widgets::kEnumerated};
    AsImageFile(type->AddField(OX_RTTI_FIELD(type, C, m_BarSource, "", "Bar Source")))
        << FieldDescription{"Name of the image file to be used as a texture for the bar."};
    type->AddField(OX_RTTI_FIELD(type, C, m_ValueLabel, "", "Value label"));
    type->AddTriggerDef(MakeTriggerDef<void()>("On change value"));
    type->AddTriggerDef(MakeTriggerDef<void()>("ValueSteady"));
    type->AddField(OX_RTTI_FIELD(type, C, m_IgnoreSliderOnDrag, "", "Ignore slider on drag"));
    return true;
}

CScrollBar::CScrollBar() = default;
CScrollBar::~CScrollBar() = default;

// ---- Geometry -----------------------------------------------------------------------------

float CScrollBar::Along() const
{
    return m_HorizontalScrollbar ? GetWidth() : GetHeight();
}

float CScrollBar::Across() const
{
    return m_HorizontalScrollbar ? GetHeight() : GetWidth();
}

float CScrollBar::Track() const
{
    return Along() - m_BottomArrowHeight - m_SliderHeight - m_TopArrowHeight;
}

float CScrollBar::Ratio() const
{
    const float range = m_MaxValue - m_MinValue;
    return range != 0.0f ? (m_Value - m_MinValue) / range : 0.0f;
}

float CScrollBar::ThumbStart() const
{
    return m_TopArrowHeight + Track() * Ratio();
}

const std::string& CScrollBar::Source(EImage image) const
{
    switch (image)
    {
    case Background:
        return m_BackgroundSource;
    case Bar:
        return m_BarSource;
    case TopArrow:
        return m_TopArrowSource;
    case BottomArrow:
        return m_BottomArrowSource;
    case TopArrowHover:
        return m_TopArrowOverSource;
    case BottomArrowHover:
        return m_BottomArrowOverSource;
    case Thumb:
        return m_SliderSource;
    case ThumbHover:
        return m_SliderOverSource;
    default:
        return m_ForegroundSource;
    }
}

// ---- Value ------------------------------------------------------------------------------------

void CScrollBar::WriteValue(float value)
{
    m_Value = value;
    NotifyFieldChanged(FindPropertyField("", "Value"));
}

void CScrollBar::SetValue(float value)
{
    if (m_SnapType == 2)
    {
        m_SnapTarget = value;
        m_Animating = true;
        return;
    }
    WriteValue(value);
}

void CScrollBar::SetRange(float minValue, float maxValue)
{
    m_MinValue = minValue;
    NotifyFieldChanged(FindPropertyField("", "Min Value"));
    m_MaxValue = maxValue;
    NotifyFieldChanged(FindPropertyField("", "Max Value"));
}

void CScrollBar::SetStep(float step)
{
    m_Step = step;
    NotifyFieldChanged(FindPropertyField("", "Step"));
}

void CScrollBar::SetValueFromPoint(const vec2& point)
{
    const float track = Track();
    if (track <= 0.0f)
        return;
    const float c = AlongOf(PointWorldToLocal(point, true));
    const float pos = std::max(c - m_TopArrowHeight - m_SliderHeight * 0.5f, 0.0f);
    const float raw = (m_MaxValue - m_MinValue) * (std::min(track, pos) / track);
    // Halves go up: raw is never negative for an ordered range.
    const float snapped =
        m_Step > 0.0f ? m_MinValue + std::trunc(raw / m_Step + 0.5f) * m_Step : m_MinValue + raw;
    if (m_SnapType == 1)
        WriteValue(snapped);
    else if (m_SnapType == 2)
    {
        m_SnapTarget = snapped;
        if (m_Dragging)
            WriteValue(m_MinValue + raw);
    }
    else
        WriteValue(m_MinValue + raw);
}

void CScrollBar::FinishUserChange()
{
    PlaySoundByName(m_SoundOnDragEnd);
    FireTrigger("ValueSteady");
    if (m_SnapType == 2)
        StartSnapAnimation();
}

void CScrollBar::StartSnapAnimation()
{
    m_Animating = true;
    m_InputWasFree = IsInputEnabled();
    if (m_InputWasFree)
        SetNoInput(true);
}

void CScrollBar::EndSnapAnimation()
{
    m_Value = m_SnapTarget;
    m_Animating = false;
    SetNoInput(!m_InputWasFree);
}

// ---- Life cycle -------------------------------------------------------------------------------

void CScrollBar::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    for (int i = 0; i < ImageCount; ++i)
    {
        const EImage which = static_cast<EImage>(i);
        std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
        if (!image)
            continue;
        image->SetImageName(Source(which));
        const bool hover = which == TopArrowHover || which == BottomArrowHover || which == ThumbHover;
        image->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(hover ? m_ArrowOverAlphaBlendMode : 1));
        m_Images[i] = std::move(image);
    }
}

void CScrollBar::OnCreate(bool loaded)
{
    CWidget::OnCreate(loaded);
    if (!loaded)
    {
        SetWidth(17.0f);
        SetHeight(100.0f);
        ReloadImages();
    }
    if (IsHierarchyFlagSet())
        QueryGameSound("Button_Over");
}

void CScrollBar::OnLoad()
{
    CWidget::OnLoad();
    ReloadImages();
}

void CScrollBar::EnterLocation()
{
    CWidget::EnterLocation();
    UpdateValueLabel();
}

void CScrollBar::Update(float deltaTime)
{
    CWidget::Update(deltaTime);
    if (m_SnapType == 2 && m_Animating)
    {
        // The glide moves by speed x |Max| per second; a speed that cannot
        // move ends the glide at once instead of never arriving.
        const float speed = m_SliderAnimationSpeed * std::fabs(m_MaxValue);
        const float remaining = m_SnapTarget - m_Value;
        const float sign = remaining > 0.0f ? 1.0f : (remaining < 0.0f ? -1.0f : 0.0f);
        const float d = speed * sign * deltaTime;
        if (speed <= 0.0f || std::fabs(d) >= std::fabs(remaining))
            EndSnapAnimation();
        else
            m_Value += d;
        FireTrigger("On change value");
        UpdateValueLabel();
        m_LayoutDirty = true;
    }
    if (m_LayoutDirty)
        UpdateLayout();
    m_StepSoundDelay -= deltaTime;
    if (m_StepSoundDelay <= 0.0f && m_StepSoundPending)
    {
        m_StepSoundPending = false;
        PlaySoundByName(m_SoundOnDragEnd);
    }
}

void CScrollBar::OnPropertyChange(const CClassField& field)
{
    CWidget::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Height" || name == "Width" || name == "Min Value" || name == "Max Value" ||
        name == "Wrap Bar UV" || name == "Top Arrow Height" || name == "Bottom Arrow Height" ||
        name == "Slider Height" || name == "Flip Bottom Arrow" || name == "Horizontal Scrollbar")
        m_LayoutDirty = true;
    else if (name == "Value")
    {
        FireTrigger("On change value");
        UpdateValueLabel();
        m_LayoutDirty = true;
    }
    else if (name == "Arrow Over Alpha Blend Mode")
        ReloadImages();
    else
    {
        static const std::pair<const char*, EImage> kSources[] = {
            {"Top Arrow Source", TopArrow},
            {"Bottom Arrow Source", BottomArrow},
            {"Top Arrow Over Source", TopArrowHover},
            {"Bottom Arrow Over Source", BottomArrowHover},
            {"Slider Source", Thumb},
            {"Slider Over Source", ThumbHover},
            {"Background Source", Background},
            {"Foreground Source", Foreground},
            {"Bar Source", Bar},
        };
        for (const auto& [sourceName, image] : kSources)
        {
            if (name != sourceName)
                continue;
            if (m_Images[image])
                m_Images[image]->SetImageName(Source(image));
            if (image == Foreground || image == Bar)
                UpdateBackgroundVisibility();
        }
    }
}

void CScrollBar::ShowIfVisible(std::initializer_list<EImage> images, bool visible)
{
    for (EImage image : images)
        if (m_Images[image])
            m_Images[image]->SetVisible(visible);
}

void CScrollBar::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    ShowIfVisible({Background, TopArrow, BottomArrow, Thumb, ThumbHover, Bar, Foreground}, IsVisible());
    UpdateHoverImages();
    UpdateBackgroundVisibility();
    UpdateValueLabel();
}

void CScrollBar::AssignRenderPriorities(bool changed)
{
    CWidget::AssignRenderPriorities(changed);
    IGfxRenderer* renderer = HierarchyServices().m_Renderer;
    if (!renderer || !m_Images[Background])
        return;
    // The background keeps the object's own number; the rest follow it in
    // drawing order, the thumb above the foreground when asked.
    std::vector<EImage> order{Bar, TopArrow, TopArrowHover, BottomArrow, BottomArrowHover};
    if (m_SliderOverForeground)
        order.insert(order.end(), {Foreground, Thumb, ThumbHover});
    else
        order.insert(order.end(), {Thumb, ThumbHover, Foreground});
    for (EImage image : order)
        if (m_Images[image])
            m_Images[image]->SetRenderPriority(static_cast<uint32_t>(renderer->NextId()));
}

void CScrollBar::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& pairs)
{
    CWidget::GatherFontTexts(pairs);
    // Every character a printed number can use.
    if (const std::shared_ptr<CDynamicLabel> label = m_ValueLabel.lock())
        pairs.emplace_back(label->GetFont(), "0123456789+-,.eE");
}

bool CScrollBar::CanFastForward(float& time)
{
    if (m_SnapType == 2 && m_Animating)
        return true;
    return CWidget::CanFastForward(time);
}

void CScrollBar::FastForward()
{
    CWidget::FastForward();
    if (!(m_SnapType == 2 && m_Animating))
        return;
    EndSnapAnimation();
    FireTrigger("On change value");
    UpdateValueLabel();
    UpdateLayout();
}

// ---- Refreshes ------------------------------------------------------------------------------------

void CScrollBar::UpdateLayout()
{
    m_LayoutDirty = false;
    for (EImage image :
         {Background, Bar, TopArrow, BottomArrow, TopArrowHover, BottomArrowHover, Thumb, Foreground})
        if (!m_Images[image])
            return;
    const float track = Track();
    if (track <= 0.0f)
        return;
    const float along = Along();
    const float across = Across();
    const float ratio = Ratio();
    const auto place = [this, across](EImage image, float length, float offset, bool flip)
    {
        if (!m_Images[image])
            return;
        if (m_HorizontalScrollbar)
            m_Images[image]->SetSize(length, across);
        else
            m_Images[image]->SetSize(across, length);
        matrix4 transform;
        transform.m[m_HorizontalScrollbar ? 12 : 13] = offset;
        if (flip)
            transform.m[m_HorizontalScrollbar ? 0 : 5] = -1.0f;
        m_Images[image]->SetTransform(transform);
    };
    place(TopArrow, m_TopArrowHeight, 0.0f, false);
    place(TopArrowHover, m_TopArrowHeight, 0.0f, false);
    for (EImage image : {Background, Foreground})
    {
        m_Images[image]->SetSize(GetWidth(), GetHeight());
        m_Images[image]->SetTransform(matrix4{});
    }
    const float thumbStart = ThumbStart();
    place(Thumb, m_SliderHeight, thumbStart, false);
    place(ThumbHover, m_SliderHeight, thumbStart, false);
    place(Bar, m_SliderHeight * 0.5f + track * ratio, m_TopArrowHeight, false);
    const float u = m_WrapBarUV ? 1.0f : ratio;
    if (m_HorizontalScrollbar)
        m_Images[Bar]->SetTextureRect(0.0f, 0.0f, u, 1.0f);
    else
        m_Images[Bar]->SetTextureRect(0.0f, 0.0f, 1.0f, u);
    // A flipped arrow is mirrored about its far edge, so it covers the same
    // span.
    const float bottomOffset = m_FlipBottomArrow ? along : along - m_BottomArrowHeight;
    place(BottomArrow, m_BottomArrowHeight, bottomOffset, m_FlipBottomArrow);
    place(BottomArrowHover, m_BottomArrowHeight, bottomOffset, m_FlipBottomArrow);
}

void CScrollBar::UpdateValueLabel()
{
    const std::shared_ptr<CDynamicLabel> label = m_ValueLabel.lock();
    if (!label)
        return;
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(m_Value));
    label->SetCaption(text);
}

void CScrollBar::ReloadImages()
{
    const bool visible = IsVisible();
    for (int i = 0; i < ImageCount; ++i)
        if (m_Images[i])
            m_Images[i]->SetImageName(Source(static_cast<EImage>(i)));
    ShowIfVisible({TopArrow, BottomArrow, Thumb, Background, Bar, Foreground}, visible);
    for (EImage image : {TopArrowHover, BottomArrowHover, ThumbHover})
        if (m_Images[image])
            m_Images[image]->SetAlphaMode(static_cast<EGfxAlphaMode::TYPE>(m_ArrowOverAlphaBlendMode));
    UpdateHoverImages();
    UpdateBackgroundVisibility();
}

void CScrollBar::UpdateBackgroundVisibility()
{
    const bool visible = IsVisible();
    ShowIfVisible({Background}, visible && !m_BackgroundSource.empty());
    ShowIfVisible({Foreground}, visible && !m_ForegroundSource.empty());
    ShowIfVisible({Bar}, visible && !m_BarSource.empty());
}

void CScrollBar::UpdateHoverImages()
{
    const bool visible = IsVisible();
    ShowIfVisible({TopArrowHover}, m_HoverTop && !m_TopArrowOverSource.empty() && visible);
    ShowIfVisible({BottomArrowHover}, m_HoverBottom && !m_BottomArrowOverSource.empty() && visible);
    ShowIfVisible({ThumbHover}, m_HoverThumb && !m_SliderOverSource.empty() && visible);
}

void CScrollBar::UpdateHover(const vec2& point)
{
    const vec2 local = PointWorldToLocal(point, true);
    const float c = AlongOf(local);
    const float a = m_HorizontalScrollbar ? local.y : local.x;
    const float along = Along();
    const float across = Across();
    const bool extents = GetWidth() != 0.0f && GetHeight() != 0.0f;
    const bool inAcross = a >= 0.0f && a <= across;
    const bool top = extents && m_TopArrowHeight != 0.0f && inAcross && c >= 0.0f && c <= m_TopArrowHeight;
    const bool bottom =
        extents && m_BottomArrowHeight != 0.0f && inAcross && c >= along - m_BottomArrowHeight && c <= along;
    const bool entered = (top && !m_HoverTop) || (bottom && !m_HoverBottom);
    m_HoverTop = top;
    m_HoverBottom = bottom;
    if (entered && (m_BoolFields & PlaysMechanicsSoundsFlag))
        PlayGameSound("Button_Over");
    UpdateHoverImages();
}

void CScrollBar::ClearArrowHover()
{
    m_HoverTop = false;
    m_HoverBottom = false;
    UpdateHoverImages();
}

// ---- Input -----------------------------------------------------------------------------------------

void CScrollBar::Click(int32_t type, const vec2& position)
{
    CWidget::Click(type, position);
    if (type != EClickType::LEFT && type != EClickType::TOUCH)
        return;
    const float c = AlongOf(PointWorldToLocal(position, true));
    if (c <= m_TopArrowHeight)
    {
        if (m_Step > 0.0f)
            SetValue(std::max(m_Value - m_Step, m_MinValue));
    }
    else if (c >= Along() - m_BottomArrowHeight)
    {
        if (m_Step > 0.0f)
            SetValue(std::min(m_Value + m_Step, m_MaxValue));
    }
    else
        SetValueFromPoint(position);
    FinishUserChange();
}

void CScrollBar::DragStart(SDragGestureEventInfo& drag)
{
    if (m_IgnoreSliderOnDrag)
    {
        m_Dragging = true;
        return;
    }
    const float c = AlongOf(PointWorldToLocal(drag.position, true));
    const float margin = m_HorizontalScrollbar ? GetActiveAreaOffset().x : GetActiveAreaOffset().y;
    const float thumbStart = ThumbStart();
    m_Dragging = thumbStart - margin <= c && c <= thumbStart + m_SliderHeight + margin;
}

void CScrollBar::DragUpdate(SDragGestureEventInfo& drag)
{
    // The bar itself never moves with a drag.
    if (m_Dragging)
        SetValueFromPoint(drag.position);
}

void CScrollBar::DragEnd(SDragGestureEventInfo&)
{
    if (!m_Dragging)
        return;
    m_Dragging = false;
    FinishUserChange();
}

void CScrollBar::DragCancel(SDragGestureEventInfo&)
{
    m_Dragging = false;
}

void CScrollBar::GestureStart(SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::Press)
        UpdateHover(gesture->position);
}

void CScrollBar::GestureUpdate(SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::Press)
        UpdateHover(gesture->position);
}

void CScrollBar::GestureEnd(SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::Press)
        ClearArrowHover();
}

void CScrollBar::GestureCancel(SGestureEventInfo* gesture)
{
    if (gesture && gesture->type == EGestureType::Press)
        ClearArrowHover();
}

void CScrollBar::MouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::MouseLeave(to, position);
    ClearArrowHover();
}

void CScrollBar::MouseMoveOver(const vec2& position)
{
    CWidget::MouseMoveOver(position);
    UpdateHover(position);
}

void CScrollBar::GetGestureTypes(CGestureTypeSet& types) const
{
    types.Insert(EGestureType::Tap);
    types.Insert(EGestureType::Drag);
    types.Insert(EGestureType::Press);
}

void CScrollBar::GetGamepadCommands(std::vector<int32_t>& commands) const
{
    commands.insert(commands.end(), {1, 2, 4, 5});
}

bool CScrollBar::HandleGamepadCommand(int32_t command)
{
    switch (command)
    {
    case 1:
    case 2:
        m_HoverTop = m_HoverBottom = m_HoverThumb = command == 1;
        UpdateHoverImages();
        return true;
    case 4:
    case 5:
    {
        if (m_Animating)
            return false;
        if (m_Step <= 0.0f)
            return true;
        const float before = m_Value;
        SetValue(command == 4 ? std::max(m_Value - m_Step, m_MinValue)
                              : std::min(m_Value + m_Step, m_MaxValue));
        // A burst of steps makes one sound, after the last.
        if (m_Value != before)
        {
            m_StepSoundDelay = kStepSoundDelay;
            m_StepSoundPending = true;
        }
        return true;
    }
    default:
        return false;
    }
}
} // namespace ox
