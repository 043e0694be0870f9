// Registration of script classes and their hot reload.
//
// A reload builds a new description for every class whose declaration
// changed and for every registered script class that depends on one of them
// (a field, argument, result or super class of that class), registers and
// sets up the new descriptions while the old ones are marked expired (name
// look-ups answer the pending replacement), then hands the live objects of
// the old classes to the new ones. Any failure before the objects are
// touched restores the old classes.

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptClassDesc.h"
#include "RTTI/ScriptClassTypeInfo.h"
#include "RttiSystemImpl.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ox
{
namespace
{
constexpr const char* kRegister = "ox::CRTTISystem::_RegisterScriptClasses";

struct SReplacement
{
    std::shared_ptr<CScriptClassTypeInfo> m_Old; // empty for a class registered for the first time
    std::shared_ptr<CScriptClassTypeInfo> m_New;
};

bool Holds(const std::vector<std::shared_ptr<CScriptClassTypeInfo>>& set, const CTypeInfo* type)
{
    return std::any_of(set.begin(), set.end(), [&](const auto& entry) { return entry.get() == type; });
}

void RefreshReadyObjects()
{
    ObjectTable::ForEach(
        [](const std::shared_ptr<CRttiClass>& object)
        {
            if (object->IsReadyForRefresh())
                object->RefreshAfterReload();
        });
}
} // namespace

void CRTTISystem::SetScriptClassCollector(ScriptClassCollector collector)
{
    m_Impl->m_ScriptClassCollector = std::move(collector);
}

bool CRTTISystem::LoadCustomTypes()
{
    static const char* const kFunction = "ox::CRTTISystem::LoadCustomTypes";
    std::vector<std::unique_ptr<SScriptClassDesc>> declarations;
    // Without a visual-script system there is nothing to register.
    if (m_Impl->m_ScriptClassCollector && !m_Impl->m_ScriptClassCollector(declarations))
    {
        OX_LOG_ERROR(kFunction, 0, "Can't collect blueprint classes!");
        return false;
    }
    LoadAliasMap();
    if (declarations.empty())
    {
        return true;
    }
    OX_LOG_INFO(kFunction, 0, "Attempting to register %d script types in RTTI system...",
                static_cast<int>(declarations.size()));
    if (!_RegisterScriptClasses(std::move(declarations)))
    {
        OX_LOG_ERROR(kFunction, 0, "Failed!");
        return false;
    }
    OX_LOG_INFO(kFunction, 0, "Success");
    return true;
}

bool CRTTISystem::ReloadCustomTypes()
{
    if (!LoadCustomTypes())
    {
        return false;
    }
    RefreshReadyObjects();
    return true;
}

bool CRTTISystem::_RegisterScriptClasses(std::vector<std::unique_ptr<SScriptClassDesc>> declarations)
{
    SImpl& impl = *m_Impl;
    if (!impl.m_RegisterPending.empty())
    {
        return false;
    }

    // The classes to build, and the registered classes they replace.
    std::vector<SReplacement> replacements;
    std::vector<std::shared_ptr<CScriptClassTypeInfo>> updated;
    for (std::unique_ptr<SScriptClassDesc>& declaration : declarations)
    {
        if (!declaration)
            continue;
        declaration->m_ChangeStamp = ComputeChangeStamp(*declaration);
        const std::string name = declaration->m_Name;
        std::shared_ptr<CTypeInfo> existing = FindAnyTypeByName(name);
        std::shared_ptr<CScriptClassTypeInfo> old = std::dynamic_pointer_cast<CScriptClassTypeInfo>(existing);
        if (existing && !old)
        {
            OX_LOG_ERROR(
                kRegister, 0,
                "Error registering script class '%s' - native type with that name is already registered!",
                name.c_str());
            return false;
        }
        if (old && old->GetChangeStamp() == declaration->m_ChangeStamp)
        {
            OX_LOG_INFO(kRegister, 0, "No change in type '%s', skipping...", name.c_str());
            continue;
        }
        if (old)
        {
            OX_LOG_INFO(kRegister, 0, "Erasing type '%s'", name.c_str());
            if (!Holds(updated, old.get()))
                updated.push_back(old);
        }
        std::shared_ptr<CScriptClassTypeInfo> created = CScriptClassTypeInfo::Create(std::move(declaration));
        if (!created)
        {
            return false;
        }
        replacements.push_back({old, created});
        OX_LOG_INFO(kRegister, 0, "Adding type '%s'", name.c_str());
    }
    if (replacements.empty())
    {
        return true;
    }

    // Every script class that depends on a replaced one is built again from
    // its own declaration, until no further class joins.
    for (bool grown = true; grown;)
    {
        grown = false;
        const std::vector<std::shared_ptr<CTypeInfo>> registered = impl.m_RegisteredTypes;
        for (const std::shared_ptr<CTypeInfo>& type : registered)
        {
            auto script = std::dynamic_pointer_cast<CScriptClassTypeInfo>(type);
            if (!script || script->IsExpired() || Holds(updated, script.get()))
                continue;
            const bool depends =
                std::any_of(updated.begin(), updated.end(),
                            [&](const auto& replaced) { return script->DependsOn(*replaced); });
            if (!depends)
                continue;
            updated.push_back(script);
            grown = true;
            OX_LOG_INFO(kRegister, 0, "Adding dependednt type '%s' based on old declaration",
                        script->GetName().c_str());
            std::shared_ptr<CScriptClassTypeInfo> created =
                CScriptClassTypeInfo::Create(std::make_unique<SScriptClassDesc>(script->GetDeclaration()));
            if (!created)
            {
                return false;
            }
            replacements.push_back({script, created});
        }
    }

    OX_LOG_WARNING(kRegister, 0, "There are %d types that are being updated!",
                   static_cast<int>(updated.size()));
    for (const auto& old : updated)
    {
        old->SetExpired();
    }
    for (const SReplacement& replacement : replacements)
    {
        impl.m_RegisterPending.push_back(replacement.m_New);
    }

    // Registration and set-up; on a failure the old classes come back.
    auto restore = [&]()
    {
        for (auto it = replacements.rbegin(); it != replacements.rend(); ++it)
        {
            if (it->m_New->IsRegistered())
                UnregisterType(it->m_New, true);
        }
        for (const auto& old : updated)
        {
            impl.m_TypeInfoMap.Set(old->GetName(), old);
            old->ClearExpired();
        }
        impl.m_RegisterPending.clear();
        RenumberClasses();
        RecountScriptClasses();
        return false;
    };
    for (const SReplacement& replacement : replacements)
    {
        if (!_RegisterType(replacement.m_New, false))
        {
            OX_LOG_ERROR(kRegister, 0, "%s of script class '%s' failed !",
                         replacement.m_Old ? "Updating" : "Registering",
                         replacement.m_New->GetName().c_str());
            return restore();
        }
    }
    RenumberClasses();
    std::vector<std::shared_ptr<CScriptClassTypeInfo>> order;
    for (const SReplacement& replacement : replacements)
        order.push_back(replacement.m_New);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b)
                     { return a->GetTotalSubTypes() < b->GetTotalSubTypes(); });
    for (const auto& type : order)
    {
        if (!type->PostInit())
        {
            OX_LOG_ERROR(kRegister, 0, "%s of script class '%s' failed !", "Initialising",
                         type->GetName().c_str());
            return restore();
        }
    }

    // The new classes take the place of the old ones.
    for (const SReplacement& replacement : replacements)
    {
        const std::shared_ptr<CScriptClassTypeInfo>& old = replacement.m_Old;
        if (!old)
            continue;
        replacement.m_New->TakeOverIdentity(*old);
        auto it = std::find(impl.m_RegisteredTypes.begin(), impl.m_RegisteredTypes.end(),
                            std::static_pointer_cast<CTypeInfo>(old));
        if (it != impl.m_RegisteredTypes.end())
            impl.m_RegisteredTypes.erase(it);
        if (const auto* entry = impl.m_TypeInfoMap.Find(old->GetName()); entry && *entry == old)
            impl.m_TypeInfoMap.Erase(old->GetName());
    }
    RecountScriptClasses();

    // Live objects of the old classes are handed to the new ones.
    bool result = true;
    std::vector<std::shared_ptr<CRttiClass>> objects;
    ObjectTable::ForEach(
        [&](const std::shared_ptr<CRttiClass>& object)
        {
            if (Holds(updated, object->GetTypeInfoRaw()))
                objects.push_back(object);
        });
    for (const std::shared_ptr<CRttiClass>& object : objects)
    {
        CClassTypeInfo* oldClass = object->GetTypeInfoRaw();
        auto pair = std::find_if(replacements.begin(), replacements.end(),
                                 [&](const SReplacement& r) { return r.m_Old.get() == oldClass; });
        if (pair == replacements.end())
            continue;
        if (!object->HotReload(pair->m_New))
        {
            OX_LOG_ERROR(kRegister, 0, "Hot reload of object '%s' of class '%s' failed!",
                         object->GetName().c_str(), oldClass->GetName().c_str());
            result = false;
        }
    }

    // The old classes leave the class tree; objects that still refer to one
    // keep answering class tests like objects of its replacement.
    for (const auto& old : updated)
    {
        UnregisterType(old, false);
    }
    RenumberClasses();
    for (const auto& old : updated)
    {
        if (std::shared_ptr<CClassTypeInfo> current = FindTypeByName(old->GetName(), false))
        {
            old->m_ClassNumber = current->m_ClassNumber;
            old->m_TotalSubTypes = current->m_TotalSubTypes;
        }
    }
    impl.m_RegisterPending.clear();
    RefreshReadyObjects();
    return result;
}
} // namespace ox
