#include "HierarchyAndObjects/HierarchyRoot.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"

#include <cstddef>

namespace ox
{
OX_RTTI_IMPLEMENT(CHierarchyRoot, "CHierarchyRoot", 0)

namespace
{
std::weak_ptr<CTriggerDef> s_OnLeaveLocation;
std::weak_ptr<CTriggerDef> s_OnEnterLocation;
std::weak_ptr<CTriggerDef> s_OnFirstEnterLocation;
} // namespace

bool CHierarchyRoot::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    const std::string& name = type->GetName();
    const auto bools = static_cast<uint16_t>(offsetof(CHierarchyRoot, m_BoolFields));
    type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(MakeFieldKey(name, "", "FirstEnter"), bools,
                                                                FirstEnterFlag))
        << FieldFlags{0x1};
    type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(MakeFieldKey(name, "", "FirstEnterPassed"),
                                                                bools, FirstEnterPassedFlag))
        << FieldFlags{0x1};
    s_OnLeaveLocation = type->AddTriggerDef(MakeTriggerDef<void()>("OnLeaveLocation"));
    s_OnEnterLocation = type->AddTriggerDef(MakeTriggerDef<void()>("OnEnterLocation"));
    s_OnFirstEnterLocation = type->AddTriggerDef(MakeTriggerDef<void()>("OnFirstEnterLocation"));
    return true;
}

CHierarchyRoot::CHierarchyRoot()
{
    m_BoolFields |= FirstEnterFlag;
}

const std::string& CHierarchyRoot::GetName() const
{
    if (m_Hierarchy && !m_Hierarchy->GetName().empty())
    {
        return m_Hierarchy->GetName();
    }
    return CHierarchyObject::GetName();
}

void CHierarchyRoot::SetParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    if (parent)
    {
        OX_LOG_ERROR("ox::CHierarchyRoot::SetParent", 0, "Root can't have parent!");
    }
    CHierarchyObject::SetParent(parent);
}

void CHierarchyRoot::EnterLocation()
{
    FireTrigger(s_OnEnterLocation.lock());
    if (IsFirstEnterPassed())
    {
        m_BoolFields &= ~FirstEnterFlag;
        return;
    }
    FireTrigger(s_OnFirstEnterLocation.lock());
    m_BoolFields |= FirstEnterPassedFlag;
}

void CHierarchyRoot::LeaveLocation()
{
    FireTrigger(s_OnLeaveLocation.lock());
}
} // namespace ox
