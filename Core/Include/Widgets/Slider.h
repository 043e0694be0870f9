#pragma once

// A lever or switch with a fixed number of states: the slider (a panel whose
// image is the track) moves an element along a straight or sine-shaped path
// from state 0 at its top to the last state at its bottom. Clicks, drags of
// the element and game-pad steps choose a state; the element glides there and
// on arrival the slider runs "OnSliderValueChanged" and plays "Set sound".

#include "RTTI/ReferencePtr.h"
#include "Widgets/Panel.h"

#include <string>

namespace ox
{
struct SDragGestureEventInfo;

// The element the player drags along the slider: its drag phases fire its
// triggers, which the slider connects to itself when it loads.
class CSliderElement : public CPanel
{
    OX_RTTI_CLASS(CSliderElement, CPanel)
public:
    void StartHighlight();
    void EndHighlight();

    void GetGestureTypes(CGestureTypeSet& types) const override;
    void DragStart(SDragGestureEventInfo& drag) override;
    void DragUpdate(SDragGestureEventInfo& drag) override;
    void DragEnd(SDragGestureEventInfo& drag) override;
    void DragCancel(SDragGestureEventInfo& drag) override;
    void OnLoad() override;

private:
    bool m_UseWidgetHighlighter = false;
};

class CSlider : public CPanel
{
    OX_RTTI_CLASS(CSlider, CPanel)
public:
    // Game-pad commands of the slider.
    enum : int32_t
    {
        CommandPrevious = 4,
        CommandNext = 5,
    };

    // The element's point at path ratio r (its y is later scaled by the
    // height): type 0 (0, r); 1 a half sine (sin(pi r) radius, r); 2 a full
    // sine (sin(2 pi r) radius, r); any other type (0, 0).
    vec2 GetPathPoint(float r) const;
    // 0 for a state below 0, 1 at or past the last state, else
    // state / (count - 1).
    float StateToRatio(int state) const;

    void StepToPreviousState();
    void StepToNextState();

    virtual void DoDragStart(SDragGestureEventInfo* drag);
    virtual void DoDragUpdate(SDragGestureEventInfo* drag);
    virtual void DoDragEnd(SDragGestureEventInfo* drag);
    virtual void DoDragCancel(SDragGestureEventInfo* drag);

    int GetCurrentState() const { return m_CurrentState; }
    int GetTargetState() const { return m_TargetState; }
    float GetRemainingOffset() const { return m_RemainingOffset; }
    bool IsGliding() const;
    bool IsDragging() const { return m_Dragging; }
    void SetSliderPanel(const std::shared_ptr<CSliderElement>& element)
    {
        m_SliderPanel = reference_ptr<CSliderElement>(element);
    }
    void SetSliderType(int type, float radius)
    {
        m_SliderType = type;
        m_SliderRadius = radius;
    }

    void Click(int32_t type, const vec2& position) override;
    void GetGestureTypes(CGestureTypeSet& types) const override;
    void GetGamepadCommands(std::vector<int32_t>& commands) const override;
    bool HandleGamepadCommand(int32_t command) override;
    void DragStart(SDragGestureEventInfo& drag) override;
    void DragUpdate(SDragGestureEventInfo& drag) override;
    void DragEnd(SDragGestureEventInfo& drag) override;
    void DragCancel(SDragGestureEventInfo& drag) override;
    void Update(float deltaTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField& field) override;

private:
    // Glide from the old target to the new state.
    void ChooseState(int state, float remainingOffset);
    // Puts the element at the path point of the ratio.
    void PlaceElement(float ratio);
    // The pointer's y in local space over the height; false for a slider of
    // no height, which takes no pointer input.
    bool PointerRatio(const SDragGestureEventInfo& drag, float& ratio);

    int m_CurrentState = 0;
    int m_SliderType = 0;
    int m_StatesCount = 3;
    std::string m_SetSound;
    float m_SliderRadius = 1.0f;
    float m_SliderSpeed = 1.2f;
    reference_ptr<CSliderElement> m_SliderPanel;

    int m_TargetState = 0;
    float m_RemainingOffset = 0.0f;
    float m_GlideRatio = 0.0f;
    bool m_Dragging = false;
    bool m_Dirty = false;
};
} // namespace ox
