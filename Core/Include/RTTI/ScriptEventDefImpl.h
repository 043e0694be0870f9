#pragma once

// Typed script-event spawners: one static object per event and class, on the
// class's spawner list, that knows the event's signature.
//
//     static ox::CScriptEventDefSpawner* s_FooEvents = nullptr;
//     static ox::CScriptEventDefSpawnerImpl<void(int)> s_FooOnClick(&s_FooEvents, "OnClick", "Click");
//     OX_RTTI_IMPLEMENT_EX(CFoo, "CFoo", 0, &s_FooEvents)

#include "RTTI/ScriptEventDef.h"
#include "RTTI/TypeReferenceOf.h"

#include <memory>

namespace ox
{
template <class Sig> class CScriptEventDefSpawnerImpl;

template <class R, class... Args>
class CScriptEventDefSpawnerImpl<R(Args...)> final : public CScriptEventDefSpawner
{
public:
    static_assert(sizeof...(Args) <= SFunctionSignature::kMaxArgs, "at most 10 event arguments");

    // name without the "SEV_" prefix; both texts must outlive the spawner
    // (string literals).
    CScriptEventDefSpawnerImpl(CScriptEventDefSpawner** head, const char* name, const char* displayName)
        : CScriptEventDefSpawner(head), m_Name(name), m_DisplayName(displayName)
    {
    }

    std::shared_ptr<CScriptEventDef> Spawn() override
    {
        const TypeReference args[sizeof...(Args) + 1] = {rtti::MakeTypeReference<Args>()..., TypeReference()};
        return SpawnOnce(m_Name, m_DisplayName, rtti::MakeTypeReference<R>(), args, sizeof...(Args));
    }

private:
    const char* m_Name;
    const char* m_DisplayName;
};
} // namespace ox
