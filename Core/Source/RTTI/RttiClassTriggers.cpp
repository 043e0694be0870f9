// The function and trigger services of the reflected object base.

#include "FunctionInfo/Trigger.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/FunctionTypeInfo.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TriggerDef.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
// Overload chains only link the functions of one class tree; the bound keeps
// a damaged chain from looping.
constexpr size_t kMaxOverloads = 4096;

bool SameSignature(const std::shared_ptr<CFunctionType>& own, const std::shared_ptr<CFunctionType>& requested)
{
    return own && (own == requested || own->IsEqual(requested));
}

// Triggers made for an object name it as the sender of their typed firing.
void AdoptTrigger(const std::shared_ptr<CTrigger>& trigger, const std::weak_ptr<CRttiClass>& owner)
{
    if (trigger && trigger->GetOwner().expired())
        trigger->SetOwner(owner);
}

int FireWithoutArguments(const std::shared_ptr<CTrigger>& trigger, const std::weak_ptr<CRttiClass>& sender)
{
    if (!trigger)
        return TR_NO_TRIGGER;
    SEventCallInfo info;
    info.m_Sender = sender;
    void* list[1] = {&info};
    return trigger->Raise(1, list);
}
} // namespace

namespace rtti
{
bool DeclareRootFunctions(const std::shared_ptr<CClassTypeInfo>& type)
{
    if (!type)
        return false;
    const bool plain =
        type->AddFunction(MakeFunctionDef("log", static_cast<void (CRttiClass::*)()>(&CRttiClass::log),
                                          FF_CONSOLE)) != nullptr;
    const bool text =
        type->AddFunction(MakeFunctionDef(
            "log", static_cast<void (CRttiClass::*)(const char*)>(&CRttiClass::log), FF_CONSOLE)) != nullptr;
    return plain && text;
}
} // namespace rtti

// --- Functions and trigger definitions of the class ---------------------------

size_t CRttiClass::GetFunctionsCount() const
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? type->GetFunctionsCount() : 0;
}

std::shared_ptr<CFunctionDef> CRttiClass::GetFunctionAt(size_t index) const
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    return type && index < type->GetFunctionsCount() ? type->GetFunction(index) : nullptr;
}

size_t CRttiClass::GetTriggerDefsCount() const
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? type->GetTriggerDefsCount() : 0;
}

std::shared_ptr<CTriggerDef> CRttiClass::GetTriggerDefAt(size_t index) const
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    return type && index < type->GetTriggerDefsCount() ? type->GetTriggerDef(index) : nullptr;
}

bool CRttiClass::ListFunctionsByType(const std::shared_ptr<CFunctionType>& type,
                                     std::vector<std::string>& names) const
{
    const CClassTypeInfo* own = GetTypeInfoRaw();
    if (own && type)
    {
        for (size_t i = 0; i < own->GetFunctionsCount(); ++i)
        {
            std::shared_ptr<CFunctionDef> function = own->GetFunction(i);
            if (function && function->GetType() == type)
                names.push_back(function->GetName());
        }
    }
    return !names.empty();
}

bool CRttiClass::ListTriggerDefsForFunction(const CFunctionDef& function,
                                            std::vector<std::string>& names) const
{
    const CClassTypeInfo* own = GetTypeInfoRaw();
    const std::shared_ptr<CFunctionType> type = function.IsInitialized() ? function.GetType() : nullptr;
    if (own && type)
    {
        for (size_t i = 0; i < own->GetTriggerDefsCount(); ++i)
        {
            std::shared_ptr<CTriggerDef> definition = own->GetTriggerDef(i);
            if (definition && SameSignature(definition->GetFunctionType(), type))
                names.push_back(definition->GetName());
        }
    }
    return !names.empty();
}

bool CRttiClass::CallFunction(std::string_view name, const std::vector<std::string>& arguments,
                              std::string* result)
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    std::shared_ptr<CFunctionDef> latest = type ? type->FindFunction(name) : nullptr;
    // Of several overloads, one taking exactly the given texts is preferred;
    // ExecCall refuses before calling anything, so trying is harmless.
    for (int pass = 0; pass < 2; ++pass)
    {
        size_t guard = 0;
        for (std::shared_ptr<CFunctionDef> function = latest; function && guard < kMaxOverloads;
             function = function->GetNextOverload(), ++guard)
        {
            const size_t count = function->GetArgsCount();
            const bool candidate = pass == 0 ? count == arguments.size() : count < arguments.size();
            if (candidate && function->ExecCall(arguments, this, result))
                return true;
        }
    }
    return false;
}

// --- Run-time triggers ---------------------------------------------------------

std::shared_ptr<CTrigger> CRttiClass::FindTrigger(const std::shared_ptr<CTriggerDef>& definition) const
{
    // Most objects have no trigger at all: their frame-by-frame look-ups end
    // here, before the scope check (which takes a counted type reference).
    if (!definition || !m_Triggers.GetFirst() || !IsType(definition->GetScopeClass().get()))
        return nullptr;
    return m_Triggers.FindTrigger(definition.get());
}

std::shared_ptr<CTrigger> CRttiClass::FindTrigger(std::string_view name) const
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? FindTrigger(type->FindTriggerDef(name)) : nullptr;
}

std::shared_ptr<CTrigger> CRttiClass::FindTrigger(std::string_view name,
                                                  const std::shared_ptr<CFunctionType>& type) const
{
    const CClassTypeInfo* own = GetTypeInfoRaw();
    std::shared_ptr<CTriggerDef> definition = own ? own->FindTriggerDef(name) : nullptr;
    if (!definition || (type && !SameSignature(definition->GetFunctionType(), type)))
        return nullptr;
    return FindTrigger(definition);
}

std::shared_ptr<CTrigger> CRttiClass::GetOrCreateTrigger(const std::shared_ptr<CTriggerDef>& definition)
{
    if (!definition || !IsType(definition->GetScopeClass().get()))
        return nullptr;
    std::shared_ptr<CTrigger> trigger = m_Triggers.GetOrCreateTrigger(definition);
    AdoptTrigger(trigger, m_pSelf);
    return trigger;
}

std::shared_ptr<CTrigger> CRttiClass::GetOrCreateTrigger(std::string_view name)
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    return type ? GetOrCreateTrigger(type->FindTriggerDef(name)) : nullptr;
}

std::shared_ptr<CTrigger> CRttiClass::GetOrCreateTrigger(std::string_view name,
                                                         const std::shared_ptr<CFunctionType>& type)
{
    const CClassTypeInfo* own = GetTypeInfoRaw();
    std::shared_ptr<CTriggerDef> definition = own ? own->FindTriggerDef(name) : nullptr;
    if (!definition || (type && !SameSignature(definition->GetFunctionType(), type)))
        return nullptr;
    return GetOrCreateTrigger(definition);
}

int CRttiClass::FireTrigger(std::string_view name)
{
    return FireWithoutArguments(FindTrigger(name), m_pSelf);
}

int CRttiClass::FireTrigger(const std::shared_ptr<CTriggerDef>& definition)
{
    return FireWithoutArguments(FindTrigger(definition), m_pSelf);
}

namespace
{
enum class EConnect
{
    Append,
    Unique,
};

bool ConnectByName(CRttiClass& owner, std::string_view triggerName, const std::shared_ptr<CRttiClass>& target,
                   std::string_view functionName, bool report, EConnect mode)
{
    static const char* const kFunction = "ox::CRttiClass::ConnectTriggerTo";
    const int nameLength = static_cast<int>(triggerName.size());
    if (!target)
    {
        if (report)
            OX_LOG_ERROR(kFunction, 0, "Can't connect trigger - no target given for trigger %.*s", nameLength,
                         triggerName.data());
        return false;
    }
    const CClassTypeInfo* type = owner.GetTypeInfoRaw();
    std::shared_ptr<CTriggerDef> definition = type ? type->FindTriggerDef(triggerName) : nullptr;
    if (!definition)
    {
        if (report)
            OX_LOG_ERROR(kFunction, 0, "Can't connect trigger - no definition of trigger %.*s in %s",
                         nameLength, triggerName.data(), owner.GetClassName());
        return false;
    }
    const bool connected = mode == EConnect::Unique
                               ? owner.GetTriggers().ConnectUniqueTo(definition, target, functionName)
                               : owner.GetTriggers().ConnectTo(definition, target, functionName);
    if (connected)
        AdoptTrigger(owner.GetTriggers().FindTrigger(definition.get()), owner.GetWeakSelf());
    return connected;
}

bool ConnectByDefinition(CRttiClass& owner, const std::shared_ptr<CTriggerDef>& definition,
                         const std::shared_ptr<CRttiClass>& target, std::string_view functionName,
                         bool report, EConnect mode)
{
    static const char* const kFunction = "ox::CRttiClass::ConnectTriggerTo";
    if (!definition || !owner.IsType(definition->GetScopeClass().get()))
    {
        if (report)
            OX_LOG_ERROR(kFunction, 0, "Can't connect trigger - given definition is not from %s",
                         owner.GetClassName());
        return false;
    }
    if (!target)
    {
        if (report)
            OX_LOG_ERROR(kFunction, 0, "Can't connect trigger - no target given for trigger %s",
                         definition->GetName().c_str());
        return false;
    }
    const bool connected = mode == EConnect::Unique
                               ? owner.GetTriggers().ConnectUniqueTo(definition, target, functionName)
                               : owner.GetTriggers().ConnectTo(definition, target, functionName);
    if (connected)
        AdoptTrigger(owner.GetTriggers().FindTrigger(definition.get()), owner.GetWeakSelf());
    return connected;
}
} // namespace

bool CRttiClass::ConnectTriggerTo(std::string_view triggerName, const std::shared_ptr<CRttiClass>& target,
                                  std::string_view functionName, bool report)
{
    return ConnectByName(*this, triggerName, target, functionName, report, EConnect::Append);
}

bool CRttiClass::ConnectTriggerTo(const std::shared_ptr<CTriggerDef>& definition,
                                  const std::shared_ptr<CRttiClass>& target, std::string_view functionName,
                                  bool report)
{
    return ConnectByDefinition(*this, definition, target, functionName, report, EConnect::Append);
}

bool CRttiClass::ConnectUniqueTriggerTo(std::string_view triggerName,
                                        const std::shared_ptr<CRttiClass>& target,
                                        std::string_view functionName, bool report)
{
    return ConnectByName(*this, triggerName, target, functionName, report, EConnect::Unique);
}

bool CRttiClass::ConnectUniqueTriggerTo(const std::shared_ptr<CTriggerDef>& definition,
                                        const std::shared_ptr<CRttiClass>& target,
                                        std::string_view functionName, bool report)
{
    return ConnectByDefinition(*this, definition, target, functionName, report, EConnect::Unique);
}

bool CRttiClass::DisconnectTriggerFrom(std::string_view triggerName,
                                       const std::shared_ptr<CRttiClass>& target,
                                       std::string_view functionName)
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    std::shared_ptr<CTriggerDef> definition = type ? type->FindTriggerDef(triggerName) : nullptr;
    return definition && m_Triggers.Disconnect(definition, target, functionName);
}

bool CRttiClass::DisconnectTriggerFrom(const std::shared_ptr<CTriggerDef>& definition,
                                       const std::shared_ptr<CRttiClass>& target,
                                       std::string_view functionName)
{
    if (!definition || !IsType(definition->GetScopeClass().get()))
        return false;
    return m_Triggers.Disconnect(definition, target, functionName);
}

bool CRttiClass::RemoveTrigger(std::string_view name)
{
    const CClassTypeInfo* type = GetTypeInfoRaw();
    std::shared_ptr<CTriggerDef> definition = type ? type->FindTriggerDef(name) : nullptr;
    return definition && m_Triggers.RemoveTrigger(definition.get());
}

bool CRttiClass::RemoveTrigger(const std::shared_ptr<CTriggerDef>& definition)
{
    return definition && m_Triggers.RemoveTrigger(definition.get());
}

bool CRttiClass::DisconnectTriggers(const std::shared_ptr<CTriggerDef>& definition,
                                    std::string_view functionName, const CRttiClass* target,
                                    bool (*filter)(const CFunctionDef&))
{
    bool removed = false;
    for (std::shared_ptr<CTrigger> trigger = m_Triggers.GetFirst(); trigger; trigger = trigger->GetNext())
    {
        if (definition && trigger->GetDef() != definition)
            continue;
        // After a removal the same index holds the next connection.
        for (size_t i = 0; i < trigger->GetConnectionCount();)
        {
            std::shared_ptr<FunctionBase> connection = trigger->GetConnection(i);
            std::shared_ptr<CFunctionDef> function = connection ? connection->GetFunctionDef() : nullptr;
            bool matches = true;
            if (!functionName.empty())
                matches = function && function->GetName() == functionName;
            if (matches && target)
                matches = connection && SameRecord(connection->GetTarget(), target->GetGUID());
            if (matches && filter)
                matches = function && filter(*function);
            if (matches)
            {
                trigger->RemoveConnection(i);
                removed = true;
            }
            else
            {
                ++i;
            }
        }
    }
    return removed;
}
} // namespace ox
