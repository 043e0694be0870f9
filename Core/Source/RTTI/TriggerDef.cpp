#include "RTTI/TriggerDef.h"

#include "FunctionInfo/Trigger.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/MemberIdentity.h"
#include "Utilities/Log.h"

#include <atomic>

namespace ox
{
namespace
{
std::atomic<uint32_t> g_TriggerSerial{0};
} // namespace

CTriggerDef::CTriggerDef(const char* name)
    : m_Name(name ? name : ""), m_SerialNumber(g_TriggerSerial.fetch_add(1) + 1)
{
}

CTriggerDef::~CTriggerDef() = default;

std::shared_ptr<CClassTypeInfo> CTriggerDef::GetScopeClass() const
{
    return m_pScopeClass.lock();
}

CClassTypeInfo* CTriggerDef::GetScopeClassUnsafe() const
{
    OX_ASSERT(m_pScopeClassUnsafe == m_pScopeClass.lock().get() && "m_pScopeClass");
    return m_pScopeClassUnsafe;
}

std::shared_ptr<CTrigger> CTriggerDef::CreateTrigger() const
{
    return nullptr;
}

bool CTriggerDef::Init(const std::shared_ptr<CClassTypeInfo>& scope)
{
    // Only the typed definitions know a signature.
    return scope && InitGuid(*scope) && m_pType != nullptr;
}

bool CTriggerDef::InitGuid(const CClassTypeInfo& scope)
{
    m_PathHash = GenerateRTTIPathHash("CTriggerDef", scope.GetName(), m_Name);
    m_GUID = GuidFromPathHash(m_PathHash);
    return true;
}

bool CTriggerDef::InitType(const TypeReference& ret, const TypeReference* args, uint32_t count)
{
    m_pType = CFunctionDef::MakeSignature(ret, args, count);
    return m_pType != nullptr;
}
} // namespace ox
