// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Scenario.h"

#include "HierarchyAndObjects/ObjectRoles.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/TriggerDefImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CScenario, "CScenario", 0)
OX_RTTI_IMPLEMENT(CScenarioEx, "CScenarioEx", 0)
OX_RTTI_IMPLEMENT(CFaderScenario, "CFaderScenario", 0)

namespace
{
IHierarchyOwnerRole* OwnerRole(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchyObject> owner = object.GetHierarchyOwner();
    return owner ? dynamic_cast<IHierarchyOwnerRole*>(owner.get()) : nullptr;
}
} // namespace

bool CScenario::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTriggerDef(MakeTriggerDef<void()>("OnEnd"));
    return true;
}

void CScenario::FastForward()
{
    if (!m_Playing)
    {
        return;
    }
    m_Playing = false;
    FireTrigger("OnEnd");
}

void CScenario::SetPlayedTime(float seconds)
{
    const float end = UpdateTotalTime();
    seconds = seconds < 0.0f ? 0.0f : seconds;
    const bool finished = m_Forward ? seconds >= end : seconds <= 0.0f;
    m_PlayedTime = finished ? (m_Forward ? end : 0.0f) : seconds;
    if (!finished)
        return;
    m_Playing = false;
    FireTrigger("OnEnd");
}

void CScenario::RewindToStart()
{
    m_PlayedTime = m_Forward ? 0.0f : m_TotalTime;
    SetObjectsProperties(m_PlayedTime);
}

bool CScenarioEx::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFaderScenario::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Both offered from a list of choices in the editor.
    constexpr uint32_t kListField = 0x40;
    type->AddField(OX_RTTI_FIELD(type, CFaderScenario, m_Direction, "", "Direction"))
        << FieldFlags{kListField};
    type->AddField(OX_RTTI_FIELD(type, CFaderScenario, m_Type, "", "Type")) << FieldFlags{kListField};
    return true;
}

void CFaderScenario::OnLoad()
{
    CScenario::OnLoad();
    if (IHierarchyOwnerRole* owner = OwnerRole(*this))
        owner->RegisterFader(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
}

void CFaderScenario::EnterLocation()
{
    CScenario::EnterLocation();
    if (m_Type == 0)
    {
        return;
    }
    if (IHierarchyOwnerRole* owner = OwnerRole(*this))
        owner->RegisterFader(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
}

void CFaderScenario::Deinitialize(uint32_t reason)
{
    if (IHierarchyOwnerRole* owner = OwnerRole(*this))
        owner->UnregisterFader(std::static_pointer_cast<CHierarchyObject>(GetSelf()));
    CScenario::Deinitialize(reason);
}
} // namespace ox
