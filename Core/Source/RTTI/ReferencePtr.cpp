#include "RTTI/ReferencePtr.h"

#include "RTTI/ClassRefPtr.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"

namespace ox
{
base_reference_ptr::base_reference_ptr(const std::shared_ptr<CRttiClass>& object)
{
    if (object)
    {
        m_guid = object->GetGUID();
        m_cache = object;
    }
}

std::shared_ptr<CRttiClass> base_reference_ptr::LockAs(const CClassTypeInfo* type) const
{
    std::shared_ptr<CRttiClass> object = m_cache.lock();
    if (!object)
    {
        object = ObjectTable::Find(m_guid);
        if (!object)
            return nullptr;
        m_cache = object;
    }
    if (type && !object->IsType(type))
    {
        return nullptr;
    }
    return object;
}

TypeRefPtrBase::TypeRefPtrBase(const std::shared_ptr<const CClassTypeInfo>& type)
{
    if (type)
    {
        m_typeGuid = type->GetTypeGUID();
        m_cache = type;
    }
}

std::shared_ptr<const CClassTypeInfo> TypeRefPtrBase::LockAs(const CClassTypeInfo* base) const
{
    std::shared_ptr<const CClassTypeInfo> type = m_cache.lock();
    if (!type)
    {
        CRTTISystem* registry = CRTTISystem::Get();
        if (m_typeGuid.IsEmpty() || !registry)
            return nullptr;
        type = registry->FindClassByGuid(m_typeGuid);
        if (!type)
            return nullptr;
        m_cache = type;
    }
    if (base && !type->IsType(base))
    {
        return nullptr;
    }
    return type;
}
} // namespace ox
