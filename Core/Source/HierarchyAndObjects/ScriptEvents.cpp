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

using ArgumentTexts = std::function<void(std::vector<std::string>&)>;

// The definition of the event as the declaring class holds it, found once and
// kept while it lives.
std::shared_ptr<CScriptEventDef> FindDefinition(const char* declaringClass, const char* name,
                                                std::weak_ptr<CScriptEventDef>& cache)
{
    if (std::shared_ptr<CScriptEventDef> definition = cache.lock())
    {
        return definition;
    }
    std::shared_ptr<CClassTypeInfo> type = FindClassByName(declaringClass, true);
    std::shared_ptr<CScriptEventDef> definition = type ? type->FindScriptEvent(name) : nullptr;
    cache = definition;
    return definition;
}

bool Raise(const char* declaringClass, const char* name, std::weak_ptr<CScriptEventDef>& cache,
           CHierarchyObject& object, bool componentEvent, const ArgumentTexts& texts)
{
    std::shared_ptr<CScriptEventDef> definition = FindDefinition(declaringClass, name, cache);
    if (!definition)
    {
        OX_ASSERT(!"s_StaticData.m_pInstance");
        return false;
    }
    CClassTypeInfo* type = object.GetTypeInfoRaw();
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
} // namespace

#define OX_SEV_CACHE static std::weak_ptr<CScriptEventDef> cache

bool Construct(CHierarchyObject& object)
{
    OX_SEV_CACHE;
    return Raise("CHierarchyObject", "SEV_Construct", cache, object, false, nullptr);
}

bool BeginPlay(CHierarchyObject& object)
{
    OX_SEV_CACHE;
    return Raise("CHierarchyObject", "SEV_BeginPlay", cache, object, false, nullptr);
}

bool EndPlay(CHierarchyObject& object, uint32_t reason)
{
    OX_SEV_CACHE;
    return Raise("CHierarchyObject", "SEV_EndPlay", cache, object, false,
                 [reason](std::vector<std::string>& out)
                 { out.push_back(IntToString(static_cast<int>(reason))); });
}

bool Update(CHierarchyObject& object, float deltaTime)
{
    OX_SEV_CACHE;
    return Raise("CHierarchyObject", "SEV_Update", cache, object, false,
                 [deltaTime](std::vector<std::string>& out) { out.push_back(FloatToString(deltaTime)); });
}

bool PreRender(CHierarchyObject& object)
{
    OX_SEV_CACHE;
    return Raise("CHierarchyObject", "SEV_PreRender", cache, object, false, nullptr);
}

bool OnInternalTimer(CHierarchyObject& object, CHierarchyObject& timer)
{
    OX_SEV_CACHE;
    return Raise("CHierarchyObject", "SEV_OnInternalTimer", cache, object, false,
                 [&timer](std::vector<std::string>& out) { out.push_back(GuidToString(timer.GetGUID())); });
}

bool Activate(CHierarchyObject& component)
{
    OX_SEV_CACHE;
    return Raise("CComponent", "SEV_Activate", cache, component, true, nullptr);
}

bool Deactivate(CHierarchyObject& component)
{
    OX_SEV_CACHE;
    return Raise("CComponent", "SEV_Deactivate", cache, component, true, nullptr);
}

bool OnShow(CHierarchyObject& object)
{
    OX_SEV_CACHE;
    return Raise("CVisibleObject", "SEV_OnShow", cache, object, false, nullptr);
}

bool OnHide(CHierarchyObject& object)
{
    OX_SEV_CACHE;
    return Raise("CVisibleObject", "SEV_OnHide", cache, object, false, nullptr);
}

bool OnVisibilityChanged(CHierarchyObject& object)
{
    OX_SEV_CACHE;
    return Raise("CVisibleObject", "SEV_OnVisibilityChanged", cache, object, false, nullptr);
}

#undef OX_SEV_CACHE
} // namespace sev
} // namespace ox
