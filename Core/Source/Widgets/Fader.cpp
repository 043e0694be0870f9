#include "HierarchyAndObjects/ScriptEvents.h"
#include "RTTI/ClassField.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberHandle.h"
#include "RTTI/ScriptEventDefImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "UnitInterval.h"
#include "Utilities/Random.h"
#include "WidgetDeclare.h"
#include "Widgets/Faders.h"
#include "Widgets/FastSine.h"

namespace ox
{
namespace
{
CScriptEventDefSpawner* s_FaderEvents = nullptr;
CScriptEventDefSpawnerImpl<void()> s_OnMaxTimeReached(&s_FaderEvents, "OnMaxTimeReached", "Max Time Reached");
sev::SRaisedEvent s_MaxTimeReachedEvent{"CFader", "SEV_OnMaxTimeReached", {}};
MemberHandle s_MinFadeHandle;
MemberHandle s_MaxFadeHandle;
MemberHandle s_RandomizeHandle;
constexpr float kFaderTwoPi = 2.0f * 3.1415927f;
} // namespace

OX_RTTI_IMPLEMENT_EX(CFader, "CFader", 0, &s_FaderEvents)

bool CFader::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CFader;
    s_MinFadeHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_MinFade, "", "Min Fade")));
    s_MaxFadeHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_MaxFade, "", "Max Fade")));
    s_RandomizeHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Randomize, "", "Randomize")));
    type->AddField(OX_RTTI_FIELD(type, C, m_Frequency, "", "Frequency"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxActiveTime, "", "Max Active Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PhaseShift, "", "Phase shift"));
    type->AddField(OX_RTTI_FIELD(type, C, m_DampingTime, "", "Damping time"));
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Active", ActiveFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_AmplMultiplier, "", "Ampl Multipler")) << FieldFlags{CFF_HIDDEN};
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("Reset", &C::Reset, 0)), FF_CONSOLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("StartFader", &C::StartFader, 0)), FF_CONSOLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("StopFader", &C::StopFader, 0)), FF_CONSOLE);
    type->AddTriggerDef(MakeTriggerDef<void()>("OnMaxTimeReached"));
    return true;
}

CFader::CFader()
{
    // Faders light the scene over other widgets: no pointer input unless a
    // designer gives them some.
    m_BoolFields |= ActiveFlag;
    m_BoolFields |= NoInputFlag;
}

void CFader::Reset()
{
    m_Time = 0.0f;
}

void CFader::StartFader(bool reset)
{
    m_BoolFields |= ActiveFlag;
    if (reset)
        m_Time = 0.0f;
}

void CFader::StopFader(bool reset)
{
    m_BoolFields &= ~ActiveFlag;
    if (reset)
        m_Time = 0.0f;
}

void CFader::SetActive(bool active)
{
    if (active)
        m_BoolFields |= ActiveFlag;
    else
        m_BoolFields &= ~ActiveFlag;
}

void CFader::UpdateAmplMultiplier()
{
    // Keeps the sum of the three waves within -1..1.
    m_AmplMultiplier = 1.0f / (m_Randomize * m_Randomize + m_Randomize + 1.0f);
}

void CFader::Prepare()
{
    m_Phase1 = static_cast<float>(Util::Random()) / 32768.0f * kFaderTwoPi;
    m_Phase2 = static_cast<float>(Util::Random()) / 32768.0f * kFaderTwoPi;
    UpdateAmplMultiplier();
}

void CFader::OnLoad()
{
    CPanel::OnLoad();
    Prepare();
}

void CFader::OnCreate(bool loaded)
{
    CPanel::OnCreate(loaded);
    // A fader made by code flickers as a loaded one does.
    if (!loaded)
        Prepare();
}

void CFader::OnPropertyChange(const CClassField& field)
{
    CPanel::OnPropertyChange(field);
    if (s_MinFadeHandle.Refers(field))
        widgets::KeepWithinUnit(m_MinFade);
    else if (s_MaxFadeHandle.Refers(field))
        widgets::KeepWithinUnit(m_MaxFade);
    else if (s_RandomizeHandle.Refers(field))
        widgets::KeepWithinUnit(m_Randomize);
    else
        return;
    UpdateAmplMultiplier();
}

void CFader::Update(float deltaTime)
{
    CPanel::Update(deltaTime);
    if (IsHierarchyFlagSet() || !IsActive() || m_Frequency == 0.0f)
        return;
    float range = m_MaxFade - m_MinFade;
    if (m_DampingTime != 0.0f)
    {
        // Died out: the alpha stays where it was until a reset.
        if (m_DampingTime < m_Time)
            return;
        range *= 1.0f - m_Time / m_DampingTime;
    }
    if (!(range > 0.0f))
        return;
    m_Time += deltaTime;
    const float phi = kFaderTwoPi * (m_Time * m_Frequency + m_PhaseShift);
    // alpha = min + (waves * multiplier + 1) / 2 * range, with the waves'
    // weights and the middle level worked out beside the sines rather than
    // after them.
    const float r = m_Randomize;
    const float scale = m_AmplMultiplier * 0.5f * range;
    const float middle = m_MinFade + 0.5f * range;
    const float weightSlow = r * scale;
    const float weightSlowest = r * r * scale;
    // The three waves in one go; the fourth lane is unused.
    const std::array<float, 4> sines =
        widgets::FastSin4({phi * 0.5f + m_Phase1, phi, phi * 0.33333f + m_Phase2, 0.0f});
    AnimateAlpha(middle + ((sines[0] * weightSlow + sines[1] * scale) + sines[2] * weightSlowest));
    if (m_MaxActiveTime > 0.0f && m_MaxActiveTime < m_Time)
    {
        m_BoolFields &= ~ActiveFlag;
        FireTrigger("OnMaxTimeReached");
        sev::Raise(s_MaxTimeReachedEvent, *this);
    }
}
} // namespace ox
