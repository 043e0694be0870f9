#include "RTTI/ScriptEventDef.h"

#include "RTTI/FunctionTypeInfo.h"
#include "Utilities/Log.h"

#include <atomic>

namespace ox
{
namespace
{
std::atomic<uint32_t> g_ScriptEventSerial{0};
} // namespace

CScriptEventDef::CScriptEventDef(const std::string& name, const std::string& displayName)
    : m_Name(name), m_DisplayName(displayName), m_SerialNumber(g_ScriptEventSerial.fetch_add(1) + 1)
{
}

CScriptEventDefSpawner::CScriptEventDefSpawner(CScriptEventDefSpawner** head)
{
    OX_ASSERT(head != nullptr);
    if (head)
    {
        m_pNext = *head;
        *head = this;
    }
}

std::shared_ptr<CScriptEventDef> CScriptEventDefSpawner::SpawnOnce(const char* name, const char* displayName,
                                                                   const TypeReference& ret,
                                                                   const TypeReference* args, uint32_t count)
{
    // A second definition from the same static data would be a second event
    // of one name in one class.
    if (!m_pInstance.expired())
    {
        OX_ASSERT(false && "s_StaticData.m_pInstance==nullptr");
        return nullptr;
    }
    std::shared_ptr<CFunctionType> type = CFunctionDef::MakeSignature(ret, args, count);
    if (!type)
        return nullptr;
    auto event = std::make_shared<CScriptEventDef>(std::string("SEV_") + (name ? name : ""),
                                                   displayName ? displayName : "");
    event->m_pType = std::move(type);
    event->m_ArgTypes.assign(args, args + count);
    m_pInstance = event;
    return event;
}
} // namespace ox
