#pragma once

// Trigger definitions: a named output event of a class with an argument
// signature. Each object makes run-time triggers (FunctionInfo/Trigger.h)
// from them; the typed definitions are TriggerDefImpl.h's cTriggerDefImpl<Sig>.

#include "Utilities/VellGuid.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ox
{
class CClassTypeInfo;
class CFunctionType;
class CTrigger;
struct TypeReference;

class CTriggerDef
{
public:
    explicit CTriggerDef(const char* name);
    virtual ~CTriggerDef();
    CTriggerDef(const CTriggerDef&) = delete;
    CTriggerDef& operator=(const CTriggerDef&) = delete;

    const std::string& GetName() const { return m_Name; }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const { return m_pType; }
    const GUID& GetGUID() const { return m_GUID; }
    uint64_t GetPathHash() const { return m_PathHash; }
    uint16_t GetUniqueID() const { return m_UniqueID; }
    uint32_t GetSerialNumber() const { return m_SerialNumber; }
    std::shared_ptr<CClassTypeInfo> GetScopeClass() const;
    CClassTypeInfo* GetScopeClassUnsafe() const;
    std::shared_ptr<CTriggerDef> GetSelf() const { return m_pSelf.lock(); }
    void SetSelf(const std::shared_ptr<CTriggerDef>& self) { m_pSelf = self; }

    // A new run-time trigger of this definition's signature.
    virtual std::shared_ptr<CTrigger> CreateTrigger() const;
    // Completes the definition for its class: identity and signature.
    virtual bool Init(const std::shared_ptr<CClassTypeInfo>& scope);

    // The member identity over ("CTriggerDef", class name, trigger name).
    bool InitGuid(const CClassTypeInfo& scope);

protected:
    friend class CClassTypeInfo;

    // Takes the interned function type of the signature; false when a type
    // is not registered.
    bool InitType(const TypeReference& ret, const TypeReference* args, uint32_t count);

    std::weak_ptr<CTriggerDef> m_pSelf;
    std::shared_ptr<CFunctionType> m_pType;
    std::weak_ptr<CClassTypeInfo> m_pScopeClass;
    CClassTypeInfo* m_pScopeClassUnsafe = nullptr;
    uint64_t m_PathHash = 0;
    std::string m_Name;
    uint32_t m_SerialNumber = 0;
    uint16_t m_UniqueID = 0xFFFF;
    GUID m_GUID;
};
} // namespace ox
