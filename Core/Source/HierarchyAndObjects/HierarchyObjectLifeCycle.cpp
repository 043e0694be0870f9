// The life cycle of one hierarchy object and its default per-frame, resource,
// kind and sound hooks. Which objects go through which step in which tree
// order is the hierarchy's business.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/ScriptEvents.h"
#include "RTTI/ClassField.h"
#include "SchemaAndProperty/Property.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
IHierarchyOwnerRole* OwnerRole(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchyObject> owner = object.GetHierarchyOwner();
    return owner ? dynamic_cast<IHierarchyOwnerRole*>(owner.get()) : nullptr;
}
} // namespace

void CHierarchyObject::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    m_Hierarchy = hierarchy.get();
    SetStateFlag(OSF_ALIVE, HierarchyServices().m_CoreExists && hierarchy);
}

void CHierarchyObject::Deinitialize(uint32_t reason)
{
    InvokeEndPlay(reason);
    if (reason == 0 && m_Hierarchy)
    {
        const std::vector<CHierarchyObject*> children = m_Children;
        for (CHierarchyObject* child : children)
        {
            m_Hierarchy->RemoveObjectByGuid(child->GetGUID());
        }
    }
    {
        ScopedLock lock(ChildrenLock());
        PreserveIteration();
        m_Children.clear();
    }
    SetStateFlag(OSF_ALIVE, false);
    m_Parent = nullptr;
    m_Hierarchy = nullptr;
}

void CHierarchyObject::OnCreate(bool loaded)
{
    SetLifeCycleBit(HLC_IS_LOADED, loaded);
}

void CHierarchyObject::OnLoad() {}

void CHierarchyObject::Construct()
{
    OX_ASSERT(!WasConstructed() && "!m_WasConstructed");
    SetLifeCycleBit(HLC_WAS_CONSTRUCTED, true);
    sev::Construct(*this);
    SetLifeCycleBit(HLC_CONSTRUCT_SUPER_CALLED, true);
}

void CHierarchyObject::InvokeConstruct()
{
    if (WasConstructed())
    {
        return;
    }
    SetLifeCycleBit(HLC_CONSTRUCT_SUPER_CALLED, false);
    Construct();
    OX_ASSERT((m_LifeCycle & HLC_CONSTRUCT_SUPER_CALLED) && "m_ConstructSuperCalled");
}

void CHierarchyObject::BeginPlay()
{
    OX_ASSERT(WasConstructed() && "m_WasConstructed");
    OX_ASSERT(!IsPlaying() && "!m_WasBeginPlayCalled");
    SetLifeCycleBit(HLC_WAS_BEGIN_PLAY_CALLED, true);
    if (CanHaveComponents())
    {
        for (CHierarchyObject* component : GetComponents())
            component->BeginPlay();
    }
    sev::BeginPlay(*this);
    FireActions("BeginPlay");
    FireTrigger("BeginPlay");
    SetLifeCycleBit(HLC_BEGIN_PLAY_SUPER_CALLED, true);
}

void CHierarchyObject::InvokeBeginPlay()
{
    if (IsPlaying())
    {
        return;
    }
    SetLifeCycleBit(HLC_BEGIN_PLAY_SUPER_CALLED, false);
    BeginPlay();
    OX_ASSERT((m_LifeCycle & HLC_BEGIN_PLAY_SUPER_CALLED) && "m_BeginPlaySuperCalled");
}

void CHierarchyObject::EndPlay(uint32_t reason)
{
    FireTrigger("EndPlay");
    FireActions("EndPlay");
    sev::EndPlay(*this, reason);
    if (CanHaveComponents())
    {
        for (CHierarchyObject* component : GetComponents())
            component->EndPlay(reason);
    }
    SetLifeCycleBit(HLC_WAS_BEGIN_PLAY_CALLED, false);
    SetLifeCycleBit(HLC_END_PLAY_SUPER_CALLED, true);
}

void CHierarchyObject::InvokeEndPlay(uint32_t reason)
{
    if (!IsPlaying())
    {
        return;
    }
    SetLifeCycleBit(HLC_END_PLAY_SUPER_CALLED, false);
    EndPlay(reason);
    OX_ASSERT((m_LifeCycle & HLC_END_PLAY_SUPER_CALLED) && "m_EndPlaySuperCalled");
}

void CHierarchyObject::OnPropertyChange(const CClassField&) {}

void CHierarchyObject::NotifyFieldChanged(const std::shared_ptr<CClassField>& field)
{
    // Fields without a value type (lists, plain descriptors) are not reported.
    if (field && field->GetBasicType() > 1)
    {
        OnPropertyChange(*field);
    }
}

void CHierarchyObject::NotifyFieldChangedIf(const std::shared_ptr<CClassField>& field, bool notify)
{
    if (notify)
    {
        NotifyFieldChanged(field);
    }
}

void CHierarchyObject::LoadResources() {}

void CHierarchyObject::OnLoadResources() {}

void CHierarchyObject::OptimizeObject() {}

void CHierarchyObject::OnParentMoved(CHierarchyObject&, int) {}

bool CHierarchyObject::KeyboardKeyDown(int)
{
    return false;
}

bool CHierarchyObject::KeyboardKeyUp(int)
{
    return false;
}

void CHierarchyObject::EnterLocation() {}

void CHierarchyObject::LeaveLocation() {}

void CHierarchyObject::MakeChilds2DDirty()
{
    for (CHierarchyObject* child : m_Children)
    {
        child->MakeChilds2DDirty();
    }
}

bool CHierarchyObject::CanFastForward(float&)
{
    return false;
}

void CHierarchyObject::FastForward() {}

bool CHierarchyObject::CanAddComponent(const CClassTypeInfo*) const
{
    return true;
}

color CHierarchyObject::GetObjectColor() const
{
    return color{1.0f, 1.0f, 1.0f, 1.0f};
}

const matrix4& CHierarchyObject::GetTransformation()
{
    static const matrix4 identity;
    return identity;
}

bool CHierarchyObject::GetGfxFloat(std::string_view name, float& value)
{
    const std::shared_ptr<IProperty> property = GetProperty(std::string_view(), name);
    if (!property)
        return false;
    double number = 0.0;
    property->GetValue(number);
    value = static_cast<float>(number);
    return true;
}

std::shared_ptr<IGfxOwner> CHierarchyObject::GetGfxOwner()
{
    return std::static_pointer_cast<CHierarchyObject>(GetWeakSelf().lock());
}

bool CHierarchyObject::IsHierarchyFlagSet() const
{
    return m_Hierarchy && m_Hierarchy->IsEditMode();
}

bool CHierarchyObject::IsFastForwarding() const
{
    return m_Hierarchy && m_Hierarchy->IsFastForwarding();
}

bool CHierarchyObject::IsFirstEnter() const
{
    if (!m_Hierarchy)
    {
        return false;
    }
    const CHierarchyRoot* root = ostra_dynamic_cast<CHierarchyRoot>(m_Hierarchy->GetRootRaw());
    return root && root->IsFirstEnterSet();
}

std::shared_ptr<IGfxObject> CHierarchyObject::AddGfx(int)
{
    OX_LOG_WARNING("ox::CHierarchyObject::AddGfx", 2, "Can't add gfx to this class (%s)", GetClassName());
    return nullptr;
}

void CHierarchyObject::RemoveGfx(const std::shared_ptr<IGfxObject>&)
{
    OX_LOG_WARNING("ox::CHierarchyObject::RemoveGfx", 2, "This class can't have gfx (%s)", GetClassName());
}

void CHierarchyObject::RemoveAllGfx()
{
    OX_LOG_WARNING("ox::CHierarchyObject::RemoveAllGfx", 2, "This class can't have gfx (%s)", GetClassName());
}

void CHierarchyObject::SetRenderScene(const std::shared_ptr<void>& scene, bool recursive)
{
    if (recursive)
    {
        for (CHierarchyObject* child : std::vector<CHierarchyObject*>(m_Children))
            child->SetRenderScene(scene, true);
    }
}

void CHierarchyObject::QueryGameSound(const std::string& name)
{
    if (IHierarchyOwnerRole* owner = OwnerRole(*this))
    {
        owner->QueryGameSound(name);
    }
}

bool CHierarchyObject::PlayGameSound(const std::string& name)
{
    IHierarchyOwnerRole* owner = OwnerRole(*this);
    if (!owner)
    {
        return false;
    }
    if (owner->IsFastForwarding())
    {
        return true;
    }
    return owner->PlayGameSound(name);
}
} // namespace ox
