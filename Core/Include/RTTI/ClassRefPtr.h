#pragma once

// Class references: the 16-byte type GUID of a class plus a cached weak
// pointer to its description. When the cache is empty or expired the class is
// found again by GUID in the registry, so a reference survives a class being
// replaced (script-class reloads).

#include "Utilities/VellGuid.h"

#include <memory>

namespace ox
{
class CClassTypeInfo;

class TypeRefPtrBase
{
public:
    TypeRefPtrBase() = default;
    explicit TypeRefPtrBase(const std::shared_ptr<const CClassTypeInfo>& type);

    const GUID& GetTypeGuid() const { return m_typeGuid; }
    // Takes the GUID and empties the cache.
    void SetTypeGuid(const GUID& guid)
    {
        m_typeGuid = guid;
        m_cache.reset();
    }
    const std::weak_ptr<const CClassTypeInfo>& GetCache() const { return m_cache; }
    bool IsEmpty() const { return m_typeGuid.IsEmpty(); }

    // The class, when it is registered and is the given base or derived from
    // it (no test when base is null). A class found by GUID is cached.
    std::shared_ptr<const CClassTypeInfo> LockAs(const CClassTypeInfo* base) const;

private:
    GUID m_typeGuid;
    mutable std::weak_ptr<const CClassTypeInfo> m_cache;
};

// Typed class reference; a default one refers to T itself.
template <class T> class ClassRefPtr : public TypeRefPtrBase
{
public:
    ClassRefPtr() : TypeRefPtrBase(T::GetStaticTypeInfo()) {}
    explicit ClassRefPtr(const std::shared_ptr<const CClassTypeInfo>& type) : TypeRefPtrBase(type) {}

    std::shared_ptr<const CClassTypeInfo> lock() const { return LockAs(T::GetStaticTypeInfoRaw()); }
};

using CConstClassTypeInfoPtr = std::shared_ptr<const CClassTypeInfo>;
using CConstClassTypeInfoWeakPtr = std::weak_ptr<const CClassTypeInfo>;
} // namespace ox
