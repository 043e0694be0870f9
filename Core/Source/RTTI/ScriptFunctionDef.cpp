#include "RTTI/ScriptFunctionDef.h"

#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/RttiSystem.h"
#include "RTTI/ScriptEventDef.h"
#include "RTTI/TypeInfo.h"
#include "Utilities/Log.h"

#include <utility>

namespace ox
{
namespace
{
// A type named by a declaration; classes travel as object references.
bool ResolveType(const std::string& name, uint32_t qualifier, TypeReference& out)
{
    CRTTISystem* registry = CRTTISystem::Get();
    std::shared_ptr<CTypeInfo> type =
        registry ? registry->FindAnyTypeByName(name.empty() ? "void" : name) : nullptr;
    if (!type)
    {
        return false;
    }
    out.m_Qualifier = qualifier | (type->IsClass() ? uint32_t(TQ_OBJECT_REFERENCE) : 0u);
    out.m_Type = type;
    return true;
}
} // namespace

CScriptFunctionDef::CScriptFunctionDef(const std::string& name, const GUID& guid,
                                       const TypeReference& returnType, std::vector<TypeReference> arguments,
                                       uint32_t functionFlags, bool isStatic, bool isConst,
                                       ScriptFunctionBody body)
    : CFunctionDef(name.c_str(), functionFlags), m_Arguments(std::move(arguments)), m_Body(std::move(body))
{
    m_Flags |= FSF_SCRIPT;
    m_GUID = guid;
    m_RetType = returnType;
    m_StateFlags = (isStatic ? uint32_t(FSF_STATIC) : 0u) | (isConst ? uint32_t(FSF_CONST) : 0u);
}

std::shared_ptr<CScriptFunctionDef> CScriptFunctionDef::CreateFromDecl(const SScriptFunctionDecl& declaration)
{
    TypeReference returnType;
    if (!ResolveType(declaration.m_ReturnType, declaration.m_ReturnQualifier, returnType))
    {
        return nullptr;
    }
    std::vector<TypeReference> arguments(declaration.m_Args.size());
    for (size_t i = 0; i < declaration.m_Args.size(); ++i)
    {
        const SScriptArgDecl& argument = declaration.m_Args[i];
        if (!ResolveType(argument.m_TypeName, argument.m_Qualifier, arguments[i]))
            return nullptr;
    }
    auto function = std::make_shared<CScriptFunctionDef>(
        declaration.m_Name, declaration.m_GUID, returnType, std::move(arguments), declaration.m_FunctionFlags,
        declaration.m_Static, declaration.m_Const, declaration.m_Body);
    function->SetSelf(function);
    function->SetDisplayName(declaration.m_DisplayName);
    function->SetDescription(declaration.m_Description);
    return function;
}

bool CScriptFunctionDef::InitDef(const std::shared_ptr<CClassTypeInfo>& owner)
{
    if (IsInitialized() || m_GUID.IsEmpty() || m_Arguments.size() > SFunctionSignature::kMaxArgs)
    {
        return false;
    }
    return CompleteInitDef(owner, owner, m_StateFlags, m_Arguments.data(),
                           static_cast<uint32_t>(m_Arguments.size()));
}

bool CScriptFunctionDef::ExecCall(const std::vector<std::string>& arguments, CRttiClass* object,
                                  std::string* result)
{
    if (!m_Body || !IsInitialized())
    {
        return false;
    }
    if (IsStatic())
    {
        return m_Body(nullptr, arguments, result);
    }
    if (!CanCallOn(object))
    {
        return false;
    }
    return m_Body(object, arguments, result);
}

std::shared_ptr<CScriptFunctionDef> MakeEventImplementingFunction(const std::weak_ptr<CScriptEventDef>& event,
                                                                  const CClassTypeInfo& type,
                                                                  const SScriptEventImplDecl& declaration)
{
    std::shared_ptr<CScriptEventDef> definition = event.lock();
    const CClassTypeInfo* scope = definition ? definition->GetScopeClassUnsafe() : nullptr;
    if (!scope || !type.IsType(scope))
    {
        return nullptr;
    }
    TypeReference none;
    none.m_Type = GetTypeInfo<void>();
    auto function = std::make_shared<CScriptFunctionDef>(
        definition->GetName(), declaration.m_GUID, none, definition->GetArgTypes(),
        declaration.m_FunctionFlags, false, false, declaration.m_Body);
    function->SetSelf(function);
    function->SetDisplayName(declaration.m_DisplayName.empty() ? definition->GetDisplayName()
                                                               : declaration.m_DisplayName);
    function->SetDescription(declaration.m_Description);
    return function;
}
} // namespace ox
