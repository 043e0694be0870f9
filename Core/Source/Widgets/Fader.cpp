#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberHandle.h"
#include "RTTI/ScriptEventDefImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "WidgetDeclare.h"
#include "Widgets/Faders.h"

namespace ox
{
namespace
{
CScriptEventDefSpawner* s_FaderEvents = nullptr;
CScriptEventDefSpawnerImpl<void()> s_OnMaxTimeReached(&s_FaderEvents, "OnMaxTimeReached", "Max Time Reached");
MemberHandle s_MinFadeHandle;
MemberHandle s_MaxFadeHandle;
MemberHandle s_RandomizeHandle;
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
    m_BoolFields |= ActiveFlag;
}

// The flicker belongs to the controls; these switch the fader only.
void CFader::Reset() {}

void CFader::StartFader(bool)
{
    m_BoolFields |= ActiveFlag;
}

void CFader::StopFader(bool)
{
    m_BoolFields &= ~ActiveFlag;
}
} // namespace ox
