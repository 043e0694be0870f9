#pragma once

// The registry's private state, shared by the translation units that
// implement the registry (RttiSystem.cpp and the script class registration).

#include "NameMap.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/TypeInfo.h"

#include <google/dense_hash_map>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
namespace rtti
{
struct SignatureHash
{
    size_t operator()(const SFunctionSignature& s) const { return s.m_Hash; }
};

struct SignatureEqual
{
    bool operator()(const SFunctionSignature& a, const SFunctionSignature& b) const
    {
        return std::memcmp(&a, &b, sizeof(SFunctionSignature)) == 0;
    }
};

inline SFunctionSignature MakeReservedSignature(uint8_t fill)
{
    // Argument counts above 10 never occur in real signatures.
    SFunctionSignature signature;
    std::memset(static_cast<void*>(&signature), fill, sizeof(signature));
    return signature;
}

inline std::shared_ptr<CClassTypeInfo> AsClass(const std::shared_ptr<CTypeInfo>& type)
{
    if (!type || !type->IsClass())
        return nullptr;
    return std::static_pointer_cast<CClassTypeInfo>(type);
}
} // namespace rtti

struct CRTTISystem::SImpl
{
    rtti::TNameMap<std::shared_ptr<CTypeInfo>> m_TypeInfoMap;
    std::vector<std::shared_ptr<CTypeInfo>> m_RegisteredTypes;
    std::vector<std::shared_ptr<CClassTypeInfo>> m_RegisterPending;
    google::dense_hash_map<SFunctionSignature, std::shared_ptr<CFunctionType>, rtti::SignatureHash,
                           rtti::SignatureEqual>
        m_FunctionTypes;
    std::map<std::string, std::string> m_AliasMap;
    // The visual-script system's source of script class declarations.
    ScriptClassCollector m_ScriptClassCollector;
    // How "aliasmap.txt" is opened.
    DataFileOpener m_DataFileOpener;

    SImpl()
    {
        m_FunctionTypes.set_empty_key(rtti::MakeReservedSignature(0xFF));
        m_FunctionTypes.set_deleted_key(rtti::MakeReservedSignature(0xFE));
    }

    // A found type answered by one rule: only classes; an expired class by
    // its pending replacement.
    std::shared_ptr<CClassTypeInfo> Filter(const std::shared_ptr<CTypeInfo>& type,
                                           const CRTTISystem& registry) const
    {
        std::shared_ptr<CClassTypeInfo> found = rtti::AsClass(type);
        if (!found)
            return nullptr;
        if (found->IsExpired())
            return registry.FindInRegisterPending(found->GetName());
        return found;
    }

    std::shared_ptr<CTypeInfo> Lookup(std::string_view name) const
    {
        const auto* found = m_TypeInfoMap.Find(name);
        return found ? *found : nullptr;
    }
};
} // namespace ox
