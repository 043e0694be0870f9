#include "RTTI/ClassField.h"
#include "UnitInterval.h"
#include "Utilities/Random.h"
#include "WidgetDeclare.h"
#include "Widgets/Faders.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CThunderFader, "CThunderFader", 0)

namespace
{
float ThunderFraction()
{
    return static_cast<float>(Util::Random()) / 32768.0f;
}

float ThunderDuration(float shortest, float longest)
{
    return shortest + ThunderFraction() * (longest - shortest);
}
} // namespace

bool CThunderFader::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CThunderFader;
    type->AddField(OX_RTTI_FIELD(type, C, m_MinFade, "", "Min Fade"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxFade, "", "Max Fade"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinTimeDown, "", "Min Time Down"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxTimeDown, "", "Max Time Down"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinTimeUp, "", "Min Time Up"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxTimeUp, "", "Max Time Up"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinTransitionTime, "", "Min Transition Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxTransitionTime, "", "Max Transition Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ChanceToRepeat, "", "Chance to Repeat"));
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Active", ActiveFlag);
    return true;
}

CThunderFader::CThunderFader()
{
    // Faders light the scene over other widgets: no pointer input unless a
    // designer gives them some.
    m_BoolFields |= ActiveFlag;
    m_BoolFields |= NoInputFlag;
}

void CThunderFader::SetActive(bool active)
{
    if (active)
        m_BoolFields |= ActiveFlag;
    else
        m_BoolFields &= ~ActiveFlag;
}

void CThunderFader::OnLoad()
{
    CPanel::OnLoad();
    m_State = StateDark;
    m_Total = m_Remaining = ThunderDuration(m_MinTimeDown, m_MaxTimeDown);
}

void CThunderFader::OnCreate(bool loaded)
{
    CPanel::OnCreate(loaded);
    // A thunder fader made by code starts dark as a loaded one does.
    if (!loaded)
    {
        m_State = StateDark;
        m_Total = m_Remaining = ThunderDuration(m_MinTimeDown, m_MaxTimeDown);
    }
}

void CThunderFader::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    const std::string& name = field.GetName();
    if (name == "Min Fade")
        widgets::KeepWithinUnit(m_MinFade);
    else if (name == "Max Fade")
        widgets::KeepWithinUnit(m_MaxFade);
    else if (name == "Chance to Repeat")
        widgets::KeepWithinUnit(m_ChanceToRepeat);
}

int32_t CThunderFader::NextState() const
{
    switch (m_State)
    {
    case StateDark:
        return StateRise;
    case StateRise:
        return StateBright;
    case StateBright:
        return StateFall;
    default:
        // After a fall, another flash with the probability "Chance to
        // Repeat" (a fraction is below it that often: 1 always, 0 never).
        return ThunderFraction() < m_ChanceToRepeat ? StateRise : StateDark;
    }
}

float CThunderFader::EnterState(int32_t state, float overshoot)
{
    m_State = state;
    float from = m_MinFade;
    float to = m_MinFade;
    float duration = 0.0f;
    switch (state)
    {
    case StateDark:
        duration = ThunderDuration(m_MinTimeDown, m_MaxTimeDown);
        break;
    case StateBright:
        from = to = m_MaxFade;
        duration = ThunderDuration(m_MinTimeUp, m_MaxTimeUp);
        break;
    case StateRise:
        to = m_MaxFade;
        duration = ThunderDuration(m_MinTransitionTime, m_MaxTransitionTime);
        break;
    default:
        from = m_MaxFade;
        duration = ThunderDuration(m_MinTransitionTime, m_MaxTransitionTime);
        break;
    }
    m_Total = duration;
    m_Remaining = duration - overshoot;
    if (state == StateDark || state == StateBright)
        return from;
    // A rise or fall of no duration is over at once: its target level, not
    // the 0/0 of the interpolation.
    if (!(duration > 0.0f))
        return to;
    return from + (1.0f - m_Remaining / duration) * (to - from);
}

void CThunderFader::Update(float deltaTime)
{
    CPanel::Update(deltaTime);
    if (IsHierarchyFlagSet() || !IsActive())
        return;
    if (deltaTime >= m_Remaining)
    {
        AnimateAlpha(EnterState(NextState(), deltaTime - m_Remaining));
        return;
    }
    m_Remaining -= deltaTime;
    float alpha = m_MinFade;
    if (m_State == StateBright)
        alpha = m_MaxFade;
    else if (m_State == StateRise)
        alpha = m_MinFade + (1.0f - m_Remaining / m_Total) * (m_MaxFade - m_MinFade);
    else if (m_State == StateFall)
        alpha = m_MaxFade - (1.0f - m_Remaining / m_Total) * (m_MaxFade - m_MinFade);
    AnimateAlpha(alpha);
}
} // namespace ox
