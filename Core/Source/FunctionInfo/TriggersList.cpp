#include "FunctionInfo/TriggersList.h"

#include "FunctionInfo/Trigger.h"
#include "RTTI/ClassTypeInfo.h"
#include "RTTI/RttiClass.h"
#include "RTTI/TriggerDef.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
std::shared_ptr<CFunctionDef> FindTargetFunction(const CTriggerDef& definition, const CRttiClass& target,
                                                 std::string_view functionName)
{
    const CClassTypeInfo* type = target.GetTypeInfoRaw();
    if (!type || !definition.GetFunctionType())
        return nullptr;
    return type->FindFunction(functionName, definition.GetFunctionType());
}
} // namespace

std::shared_ptr<CTrigger> CTriggersList::FindTrigger(const CTriggerDef* definition) const
{
    if (!definition)
        return nullptr;
    for (CTrigger* trigger = m_pFirst.get(); trigger; trigger = trigger->GetNext().get())
    {
        if (trigger->GetDef().get() == definition)
            return trigger->shared_from_this();
    }
    return nullptr;
}

std::shared_ptr<CTrigger> CTriggersList::GetOrCreateTrigger(const std::shared_ptr<CTriggerDef>& definition)
{
    if (!definition)
        return nullptr;
    if (std::shared_ptr<CTrigger> existing = FindTrigger(definition.get()))
        return existing;
    std::shared_ptr<CTrigger> trigger = definition->CreateTrigger();
    if (!trigger)
        return nullptr;
    trigger->SetNext(m_pFirst);
    m_pFirst = trigger;
    return trigger;
}

bool CTriggersList::RemoveTrigger(const CTriggerDef* definition)
{
    if (!definition)
        return false;
    std::shared_ptr<CTrigger> previous;
    for (std::shared_ptr<CTrigger> trigger = m_pFirst; trigger;
         previous = trigger, trigger = trigger->GetNext())
    {
        if (trigger->GetDef().get() != definition)
            continue;
        if (previous)
            previous->SetNext(trigger->GetNext());
        else
            m_pFirst = trigger->GetNext();
        trigger->SetNext(nullptr);
        return true;
    }
    return false;
}

bool CTriggersList::ConnectTo(const std::shared_ptr<CTriggerDef>& definition,
                              const std::shared_ptr<CRttiClass>& target, std::string_view functionName)
{
    return Connect(definition, target, functionName, false);
}

bool CTriggersList::ConnectUniqueTo(const std::shared_ptr<CTriggerDef>& definition,
                                    const std::shared_ptr<CRttiClass>& target, std::string_view functionName)
{
    return Connect(definition, target, functionName, true);
}

bool CTriggersList::Connect(const std::shared_ptr<CTriggerDef>& definition,
                            const std::shared_ptr<CRttiClass>& target, std::string_view functionName,
                            bool unique)
{
    if (!definition || !target)
        return false;
    std::shared_ptr<CFunctionDef> function = FindTargetFunction(*definition, *target, functionName);
    if (!function)
    {
        OX_LOG_ERROR(unique ? "ox::CTriggersList::ConnectUniqueTo" : "ox::CTriggersList::ConnectTo", 0,
                     unique ? "Can't connect unique trigger - no function %.*s in %s"
                            : "Can't connect trigger - no function %.*s in %s",
                     static_cast<int>(functionName.size()), functionName.data(), target->GetName().c_str());
        return false;
    }
    if (std::shared_ptr<CTrigger> existing = FindTrigger(definition.get()))
    {
        if (unique)
        {
            for (size_t i = 0; i < existing->GetConnectionCount(); ++i)
            {
                std::shared_ptr<FunctionBase> connection = existing->GetConnection(i);
                if (connection && SameRecord(connection->GetTarget(), target->GetGUID()) &&
                    connection->GetFunctionDef() == function)
                {
                    return true;
                }
            }
        }
        return existing->Connect(target, functionName);
    }
    std::shared_ptr<CTrigger> trigger = definition->CreateTrigger();
    if (!trigger || !trigger->Connect(target, functionName))
        return false;
    trigger->SetNext(m_pFirst);
    m_pFirst = trigger;
    return true;
}

bool CTriggersList::Disconnect(const std::shared_ptr<CTriggerDef>& definition,
                               const std::shared_ptr<CRttiClass>& target, std::string_view functionName)
{
    if (!definition || !target)
        return false;
    std::shared_ptr<CFunctionDef> function = FindTargetFunction(*definition, *target, functionName);
    std::shared_ptr<CTrigger> trigger = FindTrigger(definition.get());
    if (!function || !trigger)
        return false;
    for (size_t i = 0; i < trigger->GetConnectionCount(); ++i)
    {
        std::shared_ptr<FunctionBase> connection = trigger->GetConnection(i);
        if (connection && SameRecord(connection->GetTarget(), target->GetGUID()) &&
            connection->GetFunctionDef() == function)
        {
            trigger->RemoveConnection(i);
            if (trigger->GetConnectionCount() == 0)
                RemoveTrigger(definition.get());
            return true;
        }
    }
    return false;
}

size_t CTriggersList::GetTriggerCount() const
{
    size_t count = 0;
    for (CTrigger* trigger = m_pFirst.get(); trigger; trigger = trigger->GetNext().get())
        ++count;
    return count;
}

std::shared_ptr<CTrigger> CTriggersList::GetTrigger(size_t index) const
{
    CTrigger* trigger = m_pFirst.get();
    for (size_t i = 0; trigger && i < index; ++i)
        trigger = trigger->GetNext().get();
    return trigger ? trigger->shared_from_this() : nullptr;
}

void CTriggersList::Clear()
{
    // Unlinks one by one, so that a long list is not freed recursively.
    std::shared_ptr<CTrigger> trigger = std::move(m_pFirst);
    while (trigger)
    {
        std::shared_ptr<CTrigger> next = trigger->GetNext();
        trigger->SetNext(nullptr);
        trigger = std::move(next);
    }
}
} // namespace ox
