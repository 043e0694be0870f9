#pragma once

// Functions implemented by visual scripts: the script functions of a script
// class and its implementations of script events. The signature is made of
// type references resolved by name; calls go through the console form
// (arguments and result as texts) to the body the visual-script system gave.
// Each carries the GUID of its declaration and its slot index in the function
// table of its script class (CScriptClassTypeInfo).

#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/ScriptClassDesc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CScriptEventDef;

class CScriptFunctionDef final : public CFunctionDef
{
public:
    static constexpr uint16_t kNoSlot = 0xFFFF;

    CScriptFunctionDef(const std::string& name, const GUID& guid, const TypeReference& returnType,
                       std::vector<TypeReference> arguments, uint32_t functionFlags, bool isStatic,
                       bool isConst, ScriptFunctionBody body);

    // The function of a declaration, its types looked up by name (a class
    // type is passed as an object reference); empty when a type is unknown.
    static std::shared_ptr<CScriptFunctionDef> CreateFromDecl(const SScriptFunctionDecl& declaration);

    bool InitDef(const std::shared_ptr<CClassTypeInfo>& owner) override;
    // Calls the body; false without one or on an object of another class.
    bool ExecCall(const std::vector<std::string>& arguments, CRttiClass* object,
                  std::string* result) override;

    // Two implementations of one event are the same one when these are equal.
    const GUID& GetImplementationGuid() const { return m_GUID; }
    uint16_t GetVTBLIndex() const { return m_VTBLIndex; }
    void SetVTBLIndex(uint16_t index) { m_VTBLIndex = index; }

private:
    std::vector<TypeReference> m_Arguments;
    ScriptFunctionBody m_Body;
    uint32_t m_StateFlags = 0;
    uint16_t m_VTBLIndex = kNoSlot;
};

// The function that implements the event for objects of `type`: the event's
// name and argument types, no result. Empty when `type` is not of the event's
// declaring class or the event is gone.
std::shared_ptr<CScriptFunctionDef> MakeEventImplementingFunction(const std::weak_ptr<CScriptEventDef>& event,
                                                                  const CClassTypeInfo& type,
                                                                  const SScriptEventImplDecl& declaration);
} // namespace ox
