#include "Widgets/Slider.h"

#include "HierarchyAndObjects/SoundByName.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/GestureTypeInfo.h"
#include "Widgets/WidgetServices.h"

#include <algorithm>
#include <cmath>

namespace ox
{
OX_RTTI_IMPLEMENT(CSlider, "CSlider", 0)

namespace
{
// Below this remaining distance no glide runs.
constexpr float kSliderGlideEpsilon = 0.0001f;

// The element's trigger and the slider function it reaches.
constexpr std::pair<const char*, const char*> kSliderConnections[] = {
    {"OnSliderDragStart", "DoDragStart"},
    {"OnSliderDragUpdate", "DoDragUpdate"},
    {"OnSliderDragEnd", "DoDragEnd"},
    {"OnSliderDragCancel", "DoDragCancel"},
};
} // namespace

bool CSlider::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSlider;
    type->AddField(OX_RTTI_FIELD(type, C, m_CurrentState, "", "Current state"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderType, "", "Slider type"))
        << FieldFlags{widgets::kEnumerated};
    type->AddField(OX_RTTI_FIELD(type, C, m_StatesCount, "", "States count"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SetSound, "", "Set sound"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderRadius, "", "Slider radius"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderSpeed, "", "Slider speed"));
    type->AddField(OX_RTTI_FIELD(type, C, m_SliderPanel, "", "Slider panel"));
    widgets::AddActionList(type, "OnSliderValueChanged");
    type->AddFunction(MakeFunctionDef("DoDragStart", &C::DoDragStart, 0));
    type->AddFunction(MakeFunctionDef("DoDragUpdate", &C::DoDragUpdate, 0));
    type->AddFunction(MakeFunctionDef("DoDragEnd", &C::DoDragEnd, 0));
    type->AddFunction(MakeFunctionDef("DoDragCancel", &C::DoDragCancel, 0));
    return true;
}

vec2 CSlider::GetPathPoint(float r) const
{
    constexpr float kPi = 3.1415927f;
    switch (m_SliderType)
    {
    case 0:
        return vec2{0.0f, r};
    case 1:
        return vec2{std::sin(kPi * r) * m_SliderRadius, r};
    case 2:
        return vec2{std::sin(2.0f * kPi * r) * m_SliderRadius, r};
    default:
        return vec2{};
    }
}

float CSlider::StateToRatio(int state) const
{
    if (state < 0)
        return 0.0f;
    if (state >= m_StatesCount)
        return 1.0f;
    if (m_StatesCount > 1)
        return static_cast<float>(state) / static_cast<float>(m_StatesCount - 1);
    return 0.0f;
}

bool CSlider::IsGliding() const
{
    return std::fabs(m_RemainingOffset) > kSliderGlideEpsilon;
}

void CSlider::ChooseState(int state, float remainingOffset)
{
    m_CurrentState = state;
    m_TargetState = state;
    m_RemainingOffset = remainingOffset;
    m_Dirty = true;
}

void CSlider::PlaceElement(float ratio)
{
    if (const std::shared_ptr<CSliderElement> element = m_SliderPanel.lock())
    {
        const vec2 point = GetPathPoint(ratio);
        element->SetPosition(vec2{point.x, point.y * GetHeight()});
    }
}

bool CSlider::PointerRatio(const SDragGestureEventInfo& drag, float& ratio)
{
    // A slider of no height has no bands to point at.
    const float height = GetHeight();
    if (!(height > 0.0f))
        return false;
    ratio = PointWorldToLocal(drag.position, false).y / height;
    return std::isfinite(ratio);
}

void CSlider::Click(int32_t, const vec2& position)
{
    // The slider takes every click itself: no "OnClick" of its own.
    const float height = GetHeight();
    if (IsGliding() || !(height > 0.0f))
        return;
    const float y = PointWorldToLocal(position, false).y / height;
    if (!std::isfinite(y))
        return;
    const float count = static_cast<float>(m_StatesCount);
    float f = std::clamp(y, 0.0f, 1.0f) * count;
    if (f == count)
        f = count - 1.0f;
    int state = static_cast<int>(std::floor(f));
    if (state == m_StatesCount)
        state = m_StatesCount - 1;
    m_GlideRatio = StateToRatio(m_TargetState);
    ChooseState(state, StateToRatio(m_TargetState) - StateToRatio(state));
}

void CSlider::GetGestureTypes(CGestureTypeSet& types) const
{
    CPanel::GetGestureTypes(types);
    types.Insert(EGestureType::Drag);
    types.Insert(EGestureType::Tap);
}

void CSlider::GetGamepadCommands(std::vector<int32_t>& commands) const
{
    if (m_TargetState > 0)
        commands.push_back(CommandPrevious);
    if (m_TargetState < m_StatesCount - 1)
        commands.push_back(CommandNext);
}

bool CSlider::HandleGamepadCommand(int32_t command)
{
    if (m_Dirty)
        return false;
    if (command == CommandPrevious)
    {
        StepToPreviousState();
        return true;
    }
    if (command == CommandNext)
    {
        StepToNextState();
        return true;
    }
    return false;
}

void CSlider::StepToPreviousState()
{
    m_GlideRatio = StateToRatio(m_TargetState);
    if (m_CurrentState > 0)
        ChooseState(m_CurrentState - 1, StateToRatio(m_TargetState) - StateToRatio(m_CurrentState - 1));
}

void CSlider::StepToNextState()
{
    m_GlideRatio = StateToRatio(m_TargetState);
    if (m_CurrentState < m_StatesCount - 1)
        ChooseState(m_CurrentState + 1, StateToRatio(m_TargetState) - StateToRatio(m_CurrentState + 1));
}

// The widget's drag entries go through the overridable functions, which the
// element's triggers reach as well.
void CSlider::DragStart(SDragGestureEventInfo& drag)
{
    DoDragStart(&drag);
}

void CSlider::DragUpdate(SDragGestureEventInfo& drag)
{
    DoDragUpdate(&drag);
}

void CSlider::DragEnd(SDragGestureEventInfo& drag)
{
    DoDragEnd(&drag);
}

void CSlider::DragCancel(SDragGestureEventInfo& drag)
{
    DoDragCancel(&drag);
}

void CSlider::DoDragStart(SDragGestureEventInfo* drag)
{
    if (!drag || IsGliding() || !(GetHeight() > 0.0f))
        return;
    const std::shared_ptr<CSliderElement> element = m_SliderPanel.lock();
    if (element && element->IsPointInActiveArea(drag->position))
    {
        m_Dragging = true;
        m_Dirty = true;
    }
}

void CSlider::DoDragUpdate(SDragGestureEventInfo* drag)
{
    float ratio = 0.0f;
    if (!drag || IsGliding() || !m_Dragging || !PointerRatio(*drag, ratio))
        return;
    PlaceElement(std::clamp(ratio, 0.0f, 1.0f));
    m_RemainingOffset = 0.0f;
}

void CSlider::DoDragEnd(SDragGestureEventInfo* drag)
{
    float b = 0.0f;
    if (!drag || !m_Dragging || !PointerRatio(*drag, b))
        return;
    if (b > 1.0f)
        b = 0.99f;
    else if (b < 0.0f)
        b = 0.01f;
    const float count = static_cast<float>(m_StatesCount);
    float e = count * b;
    if (e == count)
        e = count - 1.0f;
    const int hi = static_cast<int>(std::ceil(e));
    const int lo = static_cast<int>(std::floor(e));
    const float dHi = b - StateToRatio(hi);
    const float dLo = b - StateToRatio(lo);
    m_GlideRatio = b;
    m_Dragging = false;
    if (std::fabs(dLo) > std::fabs(dHi))
        ChooseState(hi, dHi);
    else
        ChooseState(lo, dLo);
}

void CSlider::DoDragCancel(SDragGestureEventInfo* drag)
{
    DoDragEnd(drag);
}

void CSlider::Update(float deltaTime)
{
    CPanel::Update(deltaTime);
    if (!m_Dirty)
        return;
    m_Dirty = false;
    if (m_StatesCount <= 1)
        return;
    if (m_CurrentState != m_TargetState)
    {
        // Changed through the property: placed at once, quietly.
        PlaceElement(StateToRatio(m_CurrentState));
        m_TargetState = m_CurrentState;
        return;
    }
    const float remaining = std::fabs(m_RemainingOffset);
    float step = m_SliderSpeed * deltaTime;
    // A speed of 0 or less (or none at all) would never arrive and keep the
    // slider refusing input for good: it arrives at once. A step that leaves
    // less than the glide tolerance arrives too, or rounding of the steps
    // could end the glide below the tolerance without its event. The last
    // step never goes past the state.
    if (!(m_SliderSpeed > 0.0f) || !(step < remaining - kSliderGlideEpsilon))
    {
        if (remaining > kSliderGlideEpsilon)
        {
            FireActions("OnSliderValueChanged");
            if (!m_SetSound.empty())
                PlaySoundByName(m_SetSound);
        }
        step = remaining;
    }
    if (m_RemainingOffset > 0.0f)
    {
        m_RemainingOffset -= step;
        m_GlideRatio -= step;
    }
    else if (m_RemainingOffset < 0.0f)
    {
        m_RemainingOffset += step;
        m_GlideRatio += step;
    }
    else
        return;
    PlaceElement(m_GlideRatio);
    m_Dirty = true;
}

void CSlider::OnLoad()
{
    CPanel::OnLoad();
    const std::shared_ptr<CSliderElement> element = m_SliderPanel.lock();
    if (element)
    {
        // The editor moves the knob by hand: only a running game wires the
        // knob's drag to the slider.
        if (!WidgetEditingMode())
            for (const auto& [trigger, function] : kSliderConnections)
                element->ConnectUniqueTriggerTo(trigger, GetSelf(), function);
        PlaceElement(StateToRatio(m_CurrentState));
    }
    m_TargetState = m_CurrentState;
}

void CSlider::OnPropertyChange(const CClassField& field)
{
    // The panel's own property handling is not the slider's.
    CWidget::OnPropertyChange(field);
    if (field.GetName() == "Current state")
        m_Dirty = true;
}
} // namespace ox
