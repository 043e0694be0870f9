#include "RTTI/RttiSystem.h"

#include "NameMap.h"
#include "RTTI/ClassRefPtr.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/TypeInfo.h"
#include "RttiSystemImpl.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace ox
{
namespace
{
std::atomic<CRTTISystem*> g_Registry{nullptr};
std::atomic<bool> g_RegistryDestroyed{false};

// Class names that saved data may still carry, mapped to the current names.
// The first match wins.
const char* const kRenamedClasses[][2] = {
    {"CShowHideTutorialAction", "CHideTutorialAction"},
    {"CNewSafeLock", "CNewSafeLockMinigame"},
    {"CScene2D", "CNonWideScene2D"},
    {"CCharcoalMinigame", "CCharcoalTarget"},
    {"CCurveMultiFlight", "CCurveCircleMultiFlight"},
    {"CAnimation", "CAnimationObject"},
    {"CMatch3v2", "CMatch3"},
    {"CMatch3v2Config", "CMatch3Config"},
    {"CMatch3v2ObjectAnim", "CMatch3ObjectAnim"},
    {"CMatch3v2Board", "CMatch3Board"},
    {"CMatch3v2BigHead", "CMatch3BigHead"},
    {"CMatch3v2BonusBar", "CMatch3BonusBar"},
    {"CMatch3v2HomingMissile", "CMatch3HomingMissile"},
    {"CMatch3v2ObjectAppearance", "CMatch3ObjectAppearance"},
    {"CMatch3v2ColoredWallAppearance", "CMatch3ColoredWallAppearance"},
    {"CMatch3v2ObjectDef", "CMatch3ObjectDef"},
    {"CMatch3v2TileDef", "CMatch3TileDef"},
    {"CMatch3v2RockDef", "CMatch3RockDef"},
    {"CMatch3v2ColoredWallDef", "CMatch3ColoredWallDef"},
    {"CMatch3v2SwitchDef", "CMatch3SwitchDef"},
    {"CMatch3v2CountingWallDef", "CMatch3CountingWallDef"},
    {"CMatch3v2ObjectDestroyerDef", "CMatch3ObjectDestroyerDef"},
    {"CMatch3v2RandomObjectDef", "CMatch3RandomObjectDef"},
    {"CMatch3v2LockDef", "CMatch3LockDef"},
    {"CMatch3v2Object", "CMatch3Object"},
    {"CMatch3v2Tile", "CMatch3Tile"},
    {"CMatch3v2Rock", "CMatch3Rock"},
    {"CMatch3v2ColoredWall", "CMatch3ColoredWall"},
    {"CMatch3v2Switch", "CMatch3Switch"},
    {"CMatch3v2CountingWall", "CMatch3CountingWall"},
    {"CMatch3v2ObjectDestroyer", "CMatch3ObjectDestroyer"},
    {"CMatch3v2Lock", "CMatch3Lock"},
    {"CMatch3v2LineBonusDef", "CMatch3LineBonusDef"},
    {"CMatch3v2ContextTip", "CMatch3ContextTip"},
    {"CMatch3v2Board", "CMatch3Board"},
    {"CMatch3v2ConnectionLine", "CMatch3ConnectionLine"},
    {"CMatch3v2Missile", "CMatch3Missile"},
    {"CMatch3v2SimpleMissile", "CMatch3SimpleMissile"},
    {"CMatch3v2HomingMissile", "CMatch3HomingMissile"},
    {"CMatch3v2MissileLauncher", "CMatch3MissileLauncher"},
    {"CMatch3v2Snake", "CMatch3Snake"},
    {"CMatch3v2NoUpdateGroup", "CMatch3NoUpdateGroup"},
    {"CMatch3v2ParticleEffect2D", "CMatch3ParticleEffect2D"},
    {"CMatch3v2PanelController", "CMatch3PanelController"},
    {"CZoomContentNode", "CZoomFrame"},
    {"CMiniZoomContent", "CZoomContent"},
    {"CPopUpContent", "CZoomContent"},
    {"CGamepadVibrateAction", "CVibrateAction"},
    {"CGamepadVibrator", "CVibrator"},
    {"CScriptEventDeclaration", "CScriptOstraEventDeclaration"},
};

const char* FindRenamedClass(std::string_view name)
{
    for (const auto& row : kRenamedClasses)
    {
        if (name == row[0])
            return row[1];
    }
    return nullptr;
}
} // namespace

CRTTISystem* CRTTISystem::Get()
{
    CRTTISystem* registry = g_Registry.load();
    if (!registry && !g_RegistryDestroyed.load())
    {
        // Built on first use, after every static description exists, so it is
        // destroyed before them at exit.
        static CRTTISystem s_Registry;
        registry = g_Registry.load();
    }
    return registry;
}

CRTTISystem::CRTTISystem() : m_Impl(std::make_unique<SImpl>())
{
    g_Registry.store(this);
}

CRTTISystem::~CRTTISystem()
{
    SImpl& impl = *m_Impl;
    impl.m_TypeInfoMap.Clear();
    while (!impl.m_RegisteredTypes.empty())
    {
        std::shared_ptr<CTypeInfo> type = impl.m_RegisteredTypes.back();
        impl.m_RegisteredTypes.pop_back();
        type->Reset();
        type->m_ClassNumber = -1;
        type->m_pNextSibling = nullptr;
        type->m_pPrevSibling = nullptr;
        type->m_pFirstChild = nullptr;
        type->m_SubTypes = 0;
        type->m_TotalSubTypes = 0;
        type->m_RegisteredInRtti = false;
    }
    impl.m_TypeInfoMap.Clear();
    impl.m_FunctionTypes.clear();
    impl.m_AliasMap.clear();
    g_Registry.store(nullptr);
    g_RegistryDestroyed.store(true);
}

void CRTTISystem::ReportError(const char* format, ...)
{
    std::string message;
    va_list args;
    va_start(args, format);
    Util::FormatV(message, format, args);
    va_end(args);
    OX_LOG_ERROR("ox::CRTTISystem::ReportError", 0, "RTTI Error: %s", message.c_str());
}

bool CRTTISystem::_RegisterStaticTypes()
{
    static const char* const kFunction = "ox::CRTTISystem::_RegisterStaticTypes";
    std::vector<std::shared_ptr<CTypeInfo>> collected;
    for (CTypeInfo* type = CTypeInfo::GetInitListHead(); type; type = type->GetNextInInitList())
    {
        if (type->IsRegistered())
            continue;
        if (std::shared_ptr<CTypeInfo> shared = type->GetSharedThis())
            collected.push_back(std::move(shared));
    }
    bool result = true;
    for (auto it = collected.begin(); it != collected.end();)
    {
        if (_RegisterType(*it, false))
        {
            ++it;
            continue;
        }
        OX_LOG_WARNING(kFunction, 0, "Registering of %s failed !", (*it)->GetName().c_str());
        it = collected.erase(it);
        result = false;
    }
    RenumberClasses();
    std::sort(collected.begin(), collected.end(),
              [](const auto& a, const auto& b) { return a->m_TotalSubTypes < b->m_TotalSubTypes; });
    // A class whose set-up fails is left registered but not initialised (it
    // cannot create instances); the others are still set up.
    for (const auto& type : collected)
    {
        if (!type->PostInit())
        {
            OX_LOG_WARNING(kFunction, 0, "Initialising of %s failed !", type->GetName().c_str());
            result = false;
        }
    }
    RecountScriptClasses();
    OX_LOG_WARNING(kFunction, 0, "%d types registered in RTTI system", static_cast<int>(collected.size()));
    if (result)
    {
        SFunctionSignature::SDecl voidDecl;
        voidDecl.m_Qualifier = 0;
        voidDecl.m_TypeId = GetTypeInfoRaw<void>()->GetUniqueID();
        CFunctionType::SetVoidDeclaration(voidDecl);
    }
    return result;
}

void CRTTISystem::RecountScriptClasses()
{
    // Script classes below the root.
    std::function<uint16_t(CTypeInfo*)> countScriptClasses = [&](CTypeInfo* type) -> uint16_t
    {
        uint16_t count = 0;
        for (CTypeInfo* child = type->m_pFirstChild; child; child = child->m_pNextSibling)
        {
            count = static_cast<uint16_t>(count + countScriptClasses(child));
            if (child->IsClass() && static_cast<CClassTypeInfo*>(child)->HasClassFlags(CF_SCRIPT_CLASS))
                ++count;
        }
        return count;
    };
    if (std::shared_ptr<CClassTypeInfo> root = rtti::AsClass(m_Impl->Lookup("CRttiClass")))
    {
        root->m_ScriptClassCount = countScriptClasses(root.get());
    }
}

bool CRTTISystem::_RegisterType(const std::shared_ptr<CTypeInfo>& type, bool initNow)
{
    static const char* const kFunction = "ox::CRTTISystem::_RegisterType";
    if (!type)
    {
        return false;
    }
    if (type->IsRegistered())
    {
        return true;
    }
    if (!type->InitExternLinks())
    {
        return false;
    }
    std::shared_ptr<CTypeInfo> super = type->m_pSuper.lock();
    if (super && !super->IsRegistered() && !_RegisterType(super, initNow))
    {
        return false;
    }
    if (!type->PrepareToInit())
    {
        return false;
    }
    SImpl& impl = *m_Impl;
    if (rtti::TNameMap<int>::IsReserved(type->GetName()))
    {
        ReportError("Class name '%s' is reserved", type->GetName().c_str());
        return false;
    }
    if (std::shared_ptr<CTypeInfo> existing = impl.Lookup(type->GetName()))
    {
        if (!existing->IsExpired())
        {
            OX_LOG_ERROR(kFunction, 0, "Class '%s' is already registered in RTTI !", type->GetName().c_str());
            OX_ASSERT(false && "Duplicated class name !");
            return false;
        }
        impl.m_TypeInfoMap.Erase(type->GetName());
    }
    type->m_SubTypes = 0;
    type->m_TotalSubTypes = 0;
    if (!super)
    {
        type->m_RegisteredInRtti = true;
        type->m_ClassNumber = static_cast<int32_t>(impl.m_RegisteredTypes.size());
        type->m_Depth = 0;
        if (initNow)
        {
            // A new root takes the number after every existing one.
            int32_t highest = -1;
            for (const auto& other : impl.m_RegisteredTypes)
                highest = std::max(highest, other->m_ClassNumber);
            type->m_ClassNumber = highest + 1;
        }
    }
    else
    {
        if (!super->IsRegistered())
        {
            OX_ASSERT(false && "Super class register failed !");
            return false;
        }
        OX_ASSERT(type->m_pNextSibling == nullptr);
        OX_ASSERT(type->m_pPrevSibling == nullptr);
        type->m_pNextSibling = super->m_pFirstChild;
        if (super->m_pFirstChild)
            super->m_pFirstChild->m_pPrevSibling = type.get();
        super->m_pFirstChild = type.get();
        type->m_ClassNumber = super->m_ClassNumber;
        type->m_Depth = super->m_Depth + 1;
        type->m_RegisteredInRtti = true;
        if (initNow)
        {
            // Slot the new class in just below its super: every number from
            // the super's up moves one up, and the ancestors count one more.
            const int32_t slot = super->m_ClassNumber;
            for (const auto& other : impl.m_RegisteredTypes)
            {
                if (other->m_ClassNumber >= slot)
                    ++other->m_ClassNumber;
            }
            super->m_SubTypes += 1;
            for (CTypeInfo* ancestor = super.get(); ancestor; ancestor = ancestor->GetSuperRaw())
                ancestor->m_TotalSubTypes += 1;
            type->m_ClassNumber = slot;
        }
    }
    impl.m_TypeInfoMap.Set(type->GetName(), type);
    impl.m_RegisteredTypes.push_back(type);
    if (initNow && !type->PostInit())
    {
        OX_ASSERT(false && "Type info init failed !");
        return false;
    }
    return true;
}

void CRTTISystem::RenumberClasses()
{
    int32_t counter = 0;
    std::function<void(CTypeInfo*)> walk = [&](CTypeInfo* type)
    {
        type->m_SubTypes = 0;
        type->m_TotalSubTypes = 0;
        for (CTypeInfo* child = type->m_pFirstChild; child; child = child->m_pNextSibling)
        {
            walk(child);
            type->m_SubTypes += 1;
            type->m_TotalSubTypes += child->m_TotalSubTypes + 1;
        }
        type->m_ClassNumber = counter++;
    };
    for (const auto& type : m_Impl->m_RegisteredTypes)
    {
        if (!type->m_pSuper.lock())
            walk(type.get());
    }
}

bool CRTTISystem::UnregisterType(const std::shared_ptr<CTypeInfo>& type, bool fullUnregister)
{
    if (!type || !type->IsRegistered())
    {
        return true;
    }
    SImpl& impl = *m_Impl;
    if (const auto* entry = impl.m_TypeInfoMap.Find(type->GetName()))
    {
        if (type->IsExpired())
            OX_ASSERT(*entry != type);
        if (*entry == type)
            impl.m_TypeInfoMap.Erase(type->GetName());
    }
    else
    {
        OX_ASSERT(type->IsExpired());
    }
    std::vector<std::shared_ptr<CTypeInfo>> children;
    for (CTypeInfo* child = type->m_pFirstChild; child; child = child->m_pNextSibling)
    {
        OX_ASSERT(child->GetSuperRaw() == type.get());
        if (std::shared_ptr<CTypeInfo> shared = child->GetSharedThis())
            children.push_back(std::move(shared));
    }
    for (const auto& child : children)
    {
        UnregisterType(child, fullUnregister);
    }
    OX_ASSERT(type->m_pFirstChild == nullptr);
    if (type->m_pPrevSibling)
    {
        OX_ASSERT(type->m_pPrevSibling->m_pNextSibling == type.get());
        type->m_pPrevSibling->m_pNextSibling = type->m_pNextSibling;
    }
    if (type->m_pNextSibling)
    {
        OX_ASSERT(type->m_pNextSibling->m_pPrevSibling == type.get());
        type->m_pNextSibling->m_pPrevSibling = type->m_pPrevSibling;
    }
    if (CTypeInfo* super = type->GetSuperRaw())
    {
        if (fullUnregister)
        {
            super->m_SubTypes -= 1;
            for (CTypeInfo* ancestor = super; ancestor; ancestor = ancestor->GetSuperRaw())
                ancestor->m_TotalSubTypes -= 1;
        }
        if (super->m_pFirstChild == type.get())
        {
            OX_ASSERT(type->m_pPrevSibling == nullptr);
            super->m_pFirstChild = type->m_pNextSibling;
        }
        else
        {
            OX_ASSERT(type->m_pPrevSibling != nullptr);
        }
    }
    type->m_pPrevSibling = nullptr;
    type->m_pNextSibling = nullptr;
    if (fullUnregister)
    {
        auto it = std::find(impl.m_RegisteredTypes.begin(), impl.m_RegisteredTypes.end(), type);
        if (it != impl.m_RegisteredTypes.end())
            impl.m_RegisteredTypes.erase(it);
        // Keep the numbers dense; the range test of the others still holds.
        for (const auto& other : impl.m_RegisteredTypes)
        {
            if (other->m_ClassNumber > type->m_ClassNumber)
                --other->m_ClassNumber;
        }
    }
    type->m_RegisteredInRtti = false;
    return true;
}

std::shared_ptr<CClassTypeInfo> CRTTISystem::FindTypeByName(std::string_view name,
                                                            bool searchScriptNames) const
{
    const SImpl& impl = *m_Impl;
    if (std::shared_ptr<CTypeInfo> found = impl.Lookup(name))
    {
        return impl.Filter(found, *this);
    }
    if (const char* renamed = FindRenamedClass(name))
    {
        return impl.Filter(impl.Lookup(renamed), *this);
    }
    auto alias = impl.m_AliasMap.find(std::string(name));
    if (alias != impl.m_AliasMap.end())
    {
        return impl.Filter(impl.Lookup(alias->second), *this);
    }
    if (searchScriptNames && !name.empty())
    {
        for (const auto& type : impl.m_RegisteredTypes)
        {
            if (type->IsClass() && static_cast<const CClassTypeInfo&>(*type).GetAliasName() == name)
                return impl.Filter(type, *this);
        }
    }
    return FindInRegisterPending(name);
}

std::shared_ptr<CTypeInfo> CRTTISystem::FindAnyTypeByName(std::string_view name) const
{
    const SImpl& impl = *m_Impl;
    auto answer = [&](const std::shared_ptr<CTypeInfo>& type) -> std::shared_ptr<CTypeInfo>
    {
        if (type && type->IsExpired())
            return FindInRegisterPending(type->GetName());
        return type;
    };
    if (std::shared_ptr<CTypeInfo> found = impl.Lookup(name))
    {
        return answer(found);
    }
    if (const char* renamed = FindRenamedClass(name))
    {
        return answer(impl.Lookup(renamed));
    }
    return FindInRegisterPending(name);
}

bool CRTTISystem::AssignClassRefByName(std::string_view name, TypeRefPtrBase& reference) const
{
    std::shared_ptr<CTypeInfo> type = FindAnyTypeByName(name);
    if (!type)
    {
        return false;
    }
    if (!SameIdentity(reference.GetTypeGuid(), type->GetTypeGUID()))
    {
        reference.SetTypeGuid(type->GetTypeGUID());
    }
    return true;
}

std::shared_ptr<CClassTypeInfo> CRTTISystem::FindInRegisterPending(std::string_view name) const
{
    for (const auto& type : m_Impl->m_RegisterPending)
    {
        OX_ASSERT(!type->IsExpired());
        if (type->GetName() == name)
            return type->IsClass() ? type : nullptr;
    }
    return nullptr;
}

void CRTTISystem::SetRegisterPending(const std::shared_ptr<CClassTypeInfo>& type, bool pending)
{
    auto& list = m_Impl->m_RegisterPending;
    auto it = std::find(list.begin(), list.end(), type);
    if (pending && it == list.end() && type)
        list.push_back(type);
    else if (!pending && it != list.end())
        list.erase(it);
}

std::shared_ptr<CTypeInfo> CRTTISystem::FindTypeByGuid(const GUID& guid) const
{
    for (const auto& type : m_Impl->m_RegisteredTypes)
    {
        if (SameIdentity(type->GetTypeGUID(), guid))
            return type;
    }
    return nullptr;
}

std::shared_ptr<CClassTypeInfo> CRTTISystem::FindClassByGuid(const GUID& guid) const
{
    return rtti::AsClass(FindTypeByGuid(guid));
}

std::shared_ptr<CTypeInfo> CRTTISystem::GetTypeByIndex(size_t index) const
{
    const auto& types = m_Impl->m_RegisteredTypes;
    if (index >= types.size())
    {
        return nullptr;
    }
    const std::shared_ptr<CTypeInfo>& type = types[index];
    if (type->IsExpired())
    {
        return FindInRegisterPending(type->GetName());
    }
    return type;
}

size_t CRTTISystem::GetTypesCount() const
{
    return m_Impl->m_RegisteredTypes.size();
}

void CRTTISystem::SetAlias(const std::string& oldName, const std::string& newName)
{
    m_Impl->m_AliasMap[oldName] = newName;
}

std::shared_ptr<CFunctionType> CRTTISystem::GetFunctionType(const TypeReference& returnType,
                                                            const TypeReference* arguments, uint32_t count)
{
    std::shared_ptr<CTypeInfo> ret = returnType.m_Type.lock();
    if (!ret || count > SFunctionSignature::kMaxArgs || (count > 0 && !arguments))
    {
        return nullptr;
    }
    SFunctionSignature signature; // every member starts at zero
    signature.m_ArgsCount = count;
    signature.m_Return.m_Qualifier = returnType.m_Qualifier;
    signature.m_Return.m_TypeId = ret->GetUniqueID();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CTypeInfo> arg = arguments[i].m_Type.lock();
        if (!arg)
            return nullptr;
        signature.m_Args[i].m_Qualifier = arguments[i].m_Qualifier;
        signature.m_Args[i].m_TypeId = arg->GetUniqueID();
    }
    signature.m_Hash = CFunctionType::ComputeHash(signature);
    auto& table = m_Impl->m_FunctionTypes;
    auto it = table.find(signature);
    if (it != table.end())
    {
        return it->second;
    }
    auto type = std::make_shared<CFunctionType>(signature);
    table[signature] = type;
    return type;
}

void CRTTISystem::LogCreatedInfo() const
{
    static const char* const kFunction = "ox::CRTTISystem::LogCreatedInfo";
    std::vector<CClassTypeInfo*> classes;
    for (const auto& type : m_Impl->m_RegisteredTypes)
    {
        if (type->IsClass() && static_cast<CClassTypeInfo&>(*type).GetCreatedCount() != 0)
            classes.push_back(static_cast<CClassTypeInfo*>(type.get()));
    }
    std::stable_sort(classes.begin(), classes.end(),
                     [](auto* a, auto* b) { return a->GetCreatedCount() > b->GetCreatedCount(); });
    int index = 0;
    for (CClassTypeInfo* type : classes)
    {
        OX_LOG_WARNING(kFunction, 0, "  [%03d] %03d total instances of '%s' created", index++,
                       static_cast<int>(type->GetCreatedCount()), type->GetName().c_str());
    }
}

void CRTTISystem::LogInstancesInfo() const
{
    static const char* const kFunction = "ox::CRTTISystem::LogInstancesInfo";
    std::vector<CClassTypeInfo*> classes;
    for (const auto& type : m_Impl->m_RegisteredTypes)
    {
        if (!type->IsClass())
            continue;
        auto* cls = static_cast<CClassTypeInfo*>(type.get());
        if (cls->m_InstancesCount.load() > 1)
            classes.push_back(cls);
    }
    std::stable_sort(classes.begin(), classes.end(),
                     [](auto* a, auto* b)
                     { return a->m_InstancesCount.load() > b->m_InstancesCount.load(); });
    int index = 0;
    uint64_t totalCount = 0;
    uint64_t totalBytes = 0;
    for (CClassTypeInfo* type : classes)
    {
        const uint64_t count = type->GetInstancesCount();
        const uint64_t bytes = count * type->GetSize();
        totalCount += count;
        totalBytes += bytes;
        const bool small = bytes <= 4096;
        OX_LOG_WARNING(kFunction, 0, "  [%03d] %03d active instances of '%s' ( %d %s )", index++,
                       static_cast<int>(count), type->GetName().c_str(),
                       static_cast<int>(small ? bytes : bytes >> 10), small ? "B" : "KB");
    }
    OX_LOG_WARNING(kFunction, 0, "There are %d total instances created , mem usage %d KB",
                   static_cast<int>(totalCount), static_cast<int>(totalBytes >> 10));
}

std::shared_ptr<CClassTypeInfo> FindClassByName(std::string_view name, bool searchScriptNames)
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry ? registry->FindTypeByName(name, searchScriptNames) : nullptr;
}
} // namespace ox
