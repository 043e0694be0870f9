// Components: behaviour attached to an owner object, updated and
// pre-rendered with it while active. The owner begins and ends play of its
// components (its "Components" list).

#include "HierarchyAndObjects/Component.h"

#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "HierarchyAndObjects/ScriptEvents.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "Utilities/Log.h"

namespace ox
{
OX_RTTI_IMPLEMENT_EX(CComponent, "CComponent", 0, &sev::g_ComponentEvents)
OX_RTTI_IMPLEMENT(CComponent2D, "CComponent2D", 0)

namespace
{
// The declared "Active" field, to recognise its change notifications.
std::weak_ptr<CClassField> s_ActiveField;
} // namespace

bool CComponent::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CComponent;
    s_ActiveField = type->AddField(OX_RTTI_FIELD(type, CComponent, m_IsActive, "", "Active"));

    if (auto function = ApplyFunctionFlags(
            type->AddFunction(MakeFunctionDef("GetComponentOwner", &C::GetComponentOwnerConst, 0)),
            FF_SCRIPT_CALLABLE))
        function->SetDisplayName("Owner");
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("SetActive", &C::SetActive, 0)), FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("Activate", &C::Activate, 0)), FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("Deactivate", &C::Deactivate, 0)),
                       FF_SCRIPT_CALLABLE);
    ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("IsActive", &C::IsActive, 0)), FF_SCRIPT_CALLABLE);

    type->AddTriggerDef(MakeTriggerDef<void()>("Activate"));
    type->AddTriggerDef(MakeTriggerDef<void()>("Deactivate"));
    return true;
}

bool CComponent2D::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    if (auto function =
            ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("GetComponentOwner2D",
                                                                 &CComponent2D::GetComponentOwner2DConst, 0)),
                               FF_SCRIPT_CALLABLE))
        function->SetDisplayName("Owner 2D");
    return true;
}

CComponent::CComponent()
{
    SetStateFlag(OSF_COMPONENT, true);
}

CHierarchyObject* CComponent::GetComponentOwner() const
{
    if (!m_Parent)
    {
        return nullptr;
    }
    return m_Parent->IsComponentsGroup() ? m_Parent->GetParentRaw() : m_Parent;
}

void CComponent::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate();
}

bool CComponent::CanAttachTo(const CClassTypeInfo*) const
{
    return true;
}

void CComponent::Activate()
{
    if (m_IsActive)
    {
        return;
    }
    m_IsActive = true;
    sev::Activate(*this);
    FireTrigger("Activate");
}

void CComponent::Deactivate()
{
    if (!m_IsActive)
    {
        return;
    }
    m_IsActive = false;
    FireTrigger("Deactivate");
    sev::Deactivate(*this);
}

void CComponent::OnComponentPreRender()
{
    sev::PreRender(*this);
    m_ComponentFlags |= Component_PreRenderSuperCalled;
}

void CComponent::OnComponentUpdate(float deltaTime)
{
    sev::Update(*this, deltaTime);
    m_ComponentFlags |= Component_UpdateSuperCalled;
}

const matrix4& CComponent::GetTransformation()
{
    if (CHierarchyObject* owner = GetComponentOwner())
    {
        return owner->GetTransformation();
    }
    return CHierarchyObject::GetTransformation();
}

void CComponent::Update(float deltaTime)
{
    Super::Update(deltaTime);
    if (!m_IsActive)
    {
        return;
    }
    m_ComponentFlags &= ~static_cast<uint32_t>(Component_UpdateSuperCalled);
    OnComponentUpdate(deltaTime);
    OX_ASSERT(TestFlag(Component_UpdateSuperCalled));
}

void CComponent::PreRender()
{
    Super::PreRender();
    if (!m_IsActive)
    {
        return;
    }
    m_ComponentFlags &= ~static_cast<uint32_t>(Component_PreRenderSuperCalled);
    OnComponentPreRender();
    OX_ASSERT(TestFlag(Component_PreRenderSuperCalled));
}

void CComponent::OnPropertyChange(const CClassField& field)
{
    Super::OnPropertyChange(field);
    const std::shared_ptr<CClassField> active = s_ActiveField.lock();
    if (!active || &field != active.get())
    {
        return;
    }
    // The setter has stored the new value already: put the old one back so
    // that editing the field raises the same events as the functions.
    const bool requested = m_IsActive;
    m_IsActive = !requested;
    SetActive(requested);
}

std::shared_ptr<CClassField> CComponent::GetNullObject(std::string_view name, std::string_view group,
                                                       bool& replaceWhole)
{
    if (group.empty() && name == "Enable")
    {
        if (std::shared_ptr<CClassField> active = s_ActiveField.lock())
            return active;
    }
    return Super::GetNullObject(name, group, replaceWhole);
}

CHierarchyObject2D* CComponent2D::GetComponentOwner2D() const
{
    CHierarchyObject* owner = GetComponentOwner();
    if (!owner || (owner->GetStateFlags() & OSF_OBJECT_2D) == 0)
    {
        return nullptr;
    }
    return static_cast<CHierarchyObject2D*>(owner);
}

void CComponent2D::OnOwnerDirty(uint32_t) {}
} // namespace ox
