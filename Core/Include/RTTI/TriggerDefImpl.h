#pragma once

// Typed trigger definitions: cTriggerDefImpl<void(Args...)> knows the
// trigger's argument types, makes its function type (the arguments with a void
// return) and creates CTriggerImpl<void(Args...)> triggers.
//
//     type->AddTriggerDef(ox::MakeTriggerDef<void(int)>("OnValue"));

#include "FunctionInfo/Trigger.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/TriggerDef.h"
#include "RTTI/TypeReferenceOf.h"

#include <memory>

namespace ox
{
template <class Sig> class cTriggerDefImpl;

template <class... Args> class cTriggerDefImpl<void(Args...)> final : public CTriggerDef
{
public:
    static_assert(sizeof...(Args) <= SFunctionSignature::kMaxArgs, "at most 10 trigger arguments");
    using CTriggerDef::CTriggerDef;

    std::shared_ptr<CTrigger> CreateTrigger() const override
    {
        return std::make_shared<CTriggerImpl<void(Args...)>>(GetSelf());
    }

    bool Init(const std::shared_ptr<CClassTypeInfo>& scope) override
    {
        if (!scope || !InitGuid(*scope))
            return false;
        const TypeReference args[sizeof...(Args) + 1] = {rtti::MakeTypeReference<Args>()..., TypeReference()};
        return InitType(rtti::MakeTypeReference<void>(), args, sizeof...(Args));
    }
};

// A definition held by a shared pointer with its self pointer set.
template <class Sig> std::shared_ptr<CTriggerDef> MakeTriggerDef(const char* name)
{
    auto definition = std::make_shared<cTriggerDefImpl<Sig>>(name);
    definition->SetSelf(definition);
    return definition;
}
} // namespace ox
