#pragma once

// Script events: engine events ("SEV_" + name) that a visual-script class can
// implement. One definition per event and declaring class, made from static
// data by a spawner when the class is set up.

#include "RTTI/FunctionTypeInfo.h"
#include "Utilities/VellGuid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CClassTypeInfo;
class CFunctionType;

class CScriptEventDef
{
public:
    CScriptEventDef(const std::string& name, const std::string& displayName);
    virtual ~CScriptEventDef() = default;
    CScriptEventDef(const CScriptEventDef&) = delete;
    CScriptEventDef& operator=(const CScriptEventDef&) = delete;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const GUID& GetGUID() const { return m_GUID; }
    uint64_t GetPathHash() const { return m_PathHash; }
    uint16_t GetIndex() const { return m_Index; }
    uint32_t GetSerialNumber() const { return m_SerialNumber; }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const { return m_pType; }
    const std::vector<TypeReference>& GetArgTypes() const { return m_ArgTypes; }
    std::shared_ptr<CClassTypeInfo> GetScopeClass() const { return m_pScopeClass.lock(); }
    CClassTypeInfo* GetScopeClassUnsafe() const { return m_pScopeClassUnsafe; }

protected:
    friend class CClassTypeInfo;
    friend class CScriptEventDefSpawner;

    std::shared_ptr<CFunctionType> m_pType;
    std::vector<TypeReference> m_ArgTypes;
    std::weak_ptr<CClassTypeInfo> m_pScopeClass;
    CClassTypeInfo* m_pScopeClassUnsafe = nullptr;
    GUID m_GUID;
    uint64_t m_PathHash = 0;
    std::string m_Name;
    std::string m_DisplayName;
    uint32_t m_SerialNumber = 0;
    uint16_t m_Index = 0xFFFF;
};

// One static spawner per event and class, on the class's spawner list. The
// typed spawners (ScriptEventDefImpl.h) know the event's signature.
class CScriptEventDefSpawner
{
public:
    // Puts the spawner at the head of the list whose head is *head.
    explicit CScriptEventDefSpawner(CScriptEventDefSpawner** head);
    virtual ~CScriptEventDefSpawner() = default;

    // Makes the definition once; empty when a type of its signature is missing.
    virtual std::shared_ptr<CScriptEventDef> Spawn() = 0;
    CScriptEventDefSpawner* GetNext() const { return m_pNext; }

protected:
    // The definition "SEV_" + name with that signature. While the definition
    // made before still lives a second one is refused (asserted, empty).
    std::shared_ptr<CScriptEventDef> SpawnOnce(const char* name, const char* displayName,
                                               const TypeReference& ret, const TypeReference* args,
                                               uint32_t count);

private:
    CScriptEventDefSpawner* m_pNext = nullptr;
    std::weak_ptr<CScriptEventDef> m_pInstance;
};
} // namespace ox
