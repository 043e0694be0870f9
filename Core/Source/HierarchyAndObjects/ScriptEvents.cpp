#include "HierarchyAndObjects/ScriptEvents.h"

#include "HierarchyAndObjects/Component.h"
#include "RTTI/ScriptEventDefImpl.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace ox
{
namespace sev
{
CScriptEventDefSpawner* g_HierarchyObjectEvents = nullptr;
CScriptEventDefSpawner* g_ComponentEvents = nullptr;
CScriptEventDefSpawner* g_VisibleObjectEvents = nullptr;

namespace
{
CScriptEventDefSpawnerImpl<void()> s_Construct(&g_HierarchyObjectEvents, "Construct", "Construct");
CScriptEventDefSpawnerImpl<void()> s_BeginPlay(&g_HierarchyObjectEvents, "BeginPlay", "Begin Play");
CScriptEventDefSpawnerImpl<void(unsigned int)> s_EndPlay(&g_HierarchyObjectEvents, "EndPlay", "End Play");
CScriptEventDefSpawnerImpl<void(float)> s_Update(&g_HierarchyObjectEvents, "Update", "Update");
CScriptEventDefSpawnerImpl<void()> s_PreRender(&g_HierarchyObjectEvents, "PreRender", "Pre-Render");
// The timer is passed as the hierarchy object it is (timers live in a higher
// module).
CScriptEventDefSpawnerImpl<void(CHierarchyObject&)> s_OnInternalTimer(&g_HierarchyObjectEvents,
                                                                      "OnInternalTimer", "Internal Timer");
CScriptEventDefSpawnerImpl<void()> s_Activate(&g_ComponentEvents, "Activate", "Activate");
CScriptEventDefSpawnerImpl<void()> s_Deactivate(&g_ComponentEvents, "Deactivate", "Deactivate");
CScriptEventDefSpawnerImpl<void()> s_OnShow(&g_VisibleObjectEvents, "OnShow", "Show");
CScriptEventDefSpawnerImpl<void()> s_OnHide(&g_VisibleObjectEvents, "OnHide", "Hide");
CScriptEventDefSpawnerImpl<void()> s_OnVisibilityChanged(&g_VisibleObjectEvents, "OnVisibilityChanged",
                                                         "Visibility Changed");

SRaisedEvent s_ConstructEvent{"CHierarchyObject", "SEV_Construct", {}};
SRaisedEvent s_BeginPlayEvent{"CHierarchyObject", "SEV_BeginPlay", {}};
SRaisedEvent s_EndPlayEvent{"CHierarchyObject", "SEV_EndPlay", {}};
SRaisedEvent s_UpdateEvent{"CHierarchyObject", "SEV_Update", {}};
SRaisedEvent s_PreRenderEvent{"CHierarchyObject", "SEV_PreRender", {}};
SRaisedEvent s_OnInternalTimerEvent{"CHierarchyObject", "SEV_OnInternalTimer", {}};
SRaisedEvent s_ActivateEvent{"CComponent", "SEV_Activate", {}};
SRaisedEvent s_DeactivateEvent{"CComponent", "SEV_Deactivate", {}};
SRaisedEvent s_OnShowEvent{"CVisibleObject", "SEV_OnShow", {}};
SRaisedEvent s_OnHideEvent{"CVisibleObject", "SEV_OnHide", {}};
SRaisedEvent s_OnVisibilityChangedEvent{"CVisibleObject", "SEV_OnVisibilityChanged", {}};

} // namespace

std::shared_ptr<CScriptEventDef> FindDefinition(SRaisedEvent& event)
{
    if (std::shared_ptr<CScriptEventDef> definition = event.m_Definition.lock())
    {
        return definition;
    }
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(event.m_DeclaringClass, true);
    std::shared_ptr<CScriptEventDef> definition = type ? type->FindScriptEvent(event.m_Name) : nullptr;
    event.m_Definition = definition;
    event.m_Seen = definition.get();
    return definition;
}

bool Raise(SRaisedEvent& event, CHierarchyObject& object, bool componentEvent, const ArgumentTexts& texts)
{
    CClassTypeInfo* type = object.GetTypeInfoRaw();
    // Most raises reach a native object that implements nothing: answered
    // from the definition as last seen, while it still lives, without taking
    // a reference (this runs for every object every frame).
    if (!componentEvent && event.m_Seen && !event.m_Definition.expired() &&
        !(type && type->IsEventImplemented(*event.m_Seen, object)))
    {
        return false;
    }
    // A handler may replace the definition: hold it while handlers run.
    std::shared_ptr<CScriptEventDef> definition = FindDefinition(event);
    if (!definition)
    {
        OX_ASSERT(!"s_StaticData.m_pInstance");
        return false;
    }
    const bool own = type && type->IsEventImplemented(*definition, object);
    CHierarchyObject* owner = nullptr;
    CClassTypeInfo* ownerType = nullptr;
    bool ownerSide = false;
    if (componentEvent)
    {
        if (object.GetStateFlags() & OSF_COMPONENT)
            owner = static_cast<CComponent&>(object).GetComponentOwner();
        ownerType = owner ? owner->GetTypeInfoRaw() : nullptr;
        ownerSide = ownerType && ownerType->IsEventImplementedFor(*definition, *owner, object);
    }
    if (!own && !ownerSide)
    {
        return false;
    }
    std::vector<std::string> arguments;
    if (texts)
    {
        texts(arguments);
    }
    std::vector<const char*> pointers;
    pointers.reserve(arguments.size());
    for (const std::string& text : arguments)
    {
        pointers.push_back(text.c_str());
    }
    const auto count = static_cast<uint32_t>(pointers.size());
    bool result = false;
    if (own)
    {
        result = type->CallEvent(*definition, object, pointers.data(), count);
    }
    if (ownerSide)
    {
        result = ownerType->CallEventFor(*definition, *owner, object, pointers.data(), count) || result;
    }
    return result;
}

bool Construct(CHierarchyObject& object)
{
    return Raise(s_ConstructEvent, object);
}

bool BeginPlay(CHierarchyObject& object)
{
    return Raise(s_BeginPlayEvent, object);
}

bool EndPlay(CHierarchyObject& object, uint32_t reason)
{
    return Raise(s_EndPlayEvent, object, false,
                 [reason](std::vector<std::string>& out)
                 { out.push_back(IntToString(static_cast<int>(reason))); });
}

bool Update(CHierarchyObject& object, float deltaTime)
{
    return Raise(s_UpdateEvent, object, false,
                 [deltaTime](std::vector<std::string>& out) { out.push_back(FloatToString(deltaTime)); });
}

bool PreRender(CHierarchyObject& object)
{
    return Raise(s_PreRenderEvent, object);
}

bool OnInternalTimer(CHierarchyObject& object, CHierarchyObject& timer)
{
    return Raise(s_OnInternalTimerEvent, object, false,
                 [&timer](std::vector<std::string>& out) { out.push_back(GuidToString(timer.GetGUID())); });
}

bool Activate(CHierarchyObject& component)
{
    return Raise(s_ActivateEvent, component, true);
}

bool Deactivate(CHierarchyObject& component)
{
    return Raise(s_DeactivateEvent, component, true);
}

bool OnShow(CHierarchyObject& object)
{
    return Raise(s_OnShowEvent, object);
}

bool OnHide(CHierarchyObject& object)
{
    return Raise(s_OnHideEvent, object);
}

bool OnVisibilityChanged(CHierarchyObject& object)
{
    return Raise(s_OnVisibilityChangedEvent, object);
}

} // namespace sev
} // namespace ox
