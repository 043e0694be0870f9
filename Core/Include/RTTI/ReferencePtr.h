#pragma once

// Persistent object references: the target's VELL_GUID plus a cached weak
// pointer to it. A reference survives its target being destroyed and loaded
// again under the same GUID: when the cache is empty or expired, locking finds
// the object again in the process-wide object table (ObjectTable.h).

#include "Utilities/VellGuid.h"

#include <memory>

namespace ox
{
class CRttiClass;
class CClassTypeInfo;

class base_reference_ptr
{
public:
    base_reference_ptr() = default;
    // Refers to the object: its GUID (counter word included) and a cached pointer.
    explicit base_reference_ptr(const std::shared_ptr<CRttiClass>& object);

    const VELL_GUID& GetGuid() const { return m_guid; }
    // Takes the GUID (all 20 bytes) and empties the cache.
    void SetGuid(const VELL_GUID& guid)
    {
        m_guid = guid;
        m_cache.reset();
    }
    void ClearCache() { m_cache.reset(); }
    const std::weak_ptr<CRttiClass>& GetCache() const { return m_cache; }
    void SetCache(const std::weak_ptr<CRttiClass>& cache) const { m_cache = cache; }
    bool IsEmpty() const { return m_guid.IsEmpty(); }
    void Reset()
    {
        m_guid = VELL_GUID();
        m_cache.reset();
    }

    // The target, when it lives and is of the given class (or derived from it;
    // no class test when type is null). The object found by GUID is cached.
    std::shared_ptr<CRttiClass> LockAs(const CClassTypeInfo* type) const;

private:
    VELL_GUID m_guid;
    mutable std::weak_ptr<CRttiClass> m_cache;
};

// Typed reference: locking an object of another class yields empty. The class
// adds no data, so fields and values of every reference_ptr<T> handle it as
// its base.
template <class T> class reference_ptr : public base_reference_ptr
{
public:
    using element_type = T;

    reference_ptr() = default;
    explicit reference_ptr(const std::shared_ptr<T>& object)
        : base_reference_ptr(std::static_pointer_cast<CRttiClass>(object))
    {
    }

    std::shared_ptr<T> lock() const { return std::static_pointer_cast<T>(LockAs(T::GetStaticTypeInfoRaw())); }
};
} // namespace ox
