#include "Widgets/HierarchySwitcher.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Widgets/SwitcherKinds.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CHierarchySwitcher, "CHierarchySwitcher", 0)
OX_RTTI_IMPLEMENT(CExitGameSwitcher, "CExitGameSwitcher", 0)
OX_RTTI_IMPLEMENT(CForceNewGameSwitcher, "CForceNewGameSwitcher", 0)
OX_RTTI_IMPLEMENT(CBackSwitcher, "CBackSwitcher", 0)
OX_RTTI_IMPLEMENT(CExtrasSwitcher, "CExtrasSwitcher", 0)
OX_RTTI_IMPLEMENT(CLocationSwitcher, "CLocationSwitcher", 0)

namespace
{
void AddFlag(const std::shared_ptr<CClassTypeInfo>& type, size_t offset, std::string_view name, uint32_t mask)
{
    type->AddField(cClassFlagFieldImpl<unsigned int>::CreateNew(MakeFieldKey(type->GetName(), "", name),
                                                                static_cast<uint16_t>(offset), mask));
}
} // namespace

bool CHierarchySwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHierarchySwitcher;
    type->AddField(OX_RTTI_FIELD(type, C, m_Target, "", "Target"));
    AddFlag(type, offsetof(C, m_BoolFields), "Active", kActiveFlag);
    AddFlag(type, offsetof(C, m_BoolFields), "NoFade", kNoFadeFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_AllowSwitchOnSave, "Advenced", "Allow Switch On Save"));
    type->AddFunction(MakeFunctionDef("SetSwitchOnSaveFlag", &C::SetSwitchOnSaveFlag));
    type->AddFunction(MakeFunctionDef("SwitchToTarget", &C::SwitchToTarget));
    type->AddTriggerDef(MakeTriggerDef<void()>("AfterEnterTarget"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnMove"));
    return true;
}

void CHierarchySwitcher::SetActive(bool active)
{
    BoolFields() = active ? (GetBoolFields() | kActiveFlag) : (GetBoolFields() & ~kActiveFlag);
}

void CHierarchySwitcher::SetNoFade(bool noFade)
{
    BoolFields() = noFade ? (GetBoolFields() | kNoFadeFlag) : (GetBoolFields() & ~kNoFadeFlag);
}

void CHierarchySwitcher::SwitchToTarget()
{
    const std::shared_ptr<CHierarchyObject> target = GetTarget();
    if (CHierarchy* own = GetCHierarchy(); target && own && own->GetProjectEntry() == target)
        return;
    SetActive(true);
    FireTrigger("OnMove");
}

bool CExitGameSwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CForceNewGameSwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CBackSwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CExtrasSwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        OX_RTTI_FIELD(type, CExtrasSwitcher, m_ShowInGameMenuOnBack, "", "Show InGameMenu On Back"));
    return true;
}

bool CLocationSwitcher::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
