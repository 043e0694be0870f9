// CHierarchyObject's script functions whose declared signatures name the
// timer class. The object model cannot name CTimer, so it runs the declarer
// installed here at their places in its own declaration.

#include "HierarchyAndObjects/TimerFunctionDeclarer.h"
#include "Objects/Timer.h"
#include "RTTI/FunctionTypeInfoImpl.h"

#include <memory>
#include <string>

namespace ox
{
namespace
{
void InternalTimerCallback(CHierarchyObject& object, CTimer& timer)
{
    object.InternalTimerCallback(timer);
}

std::shared_ptr<CTimer> StartInternalTimer(CHierarchyObject& object, float duration, bool looped,
                                           bool autoDelete, bool useFastForward,
                                           std::shared_ptr<const CClassTypeInfo> timerClass,
                                           const std::string& name)
{
    return std::dynamic_pointer_cast<CTimer>(
        object.StartInternalTimer(duration, looped, autoDelete, useFastForward, timerClass, name));
}

void CancelTimer(std::shared_ptr<CTimer> timer)
{
    CHierarchyObject::CancelTimer(timer);
}

void DeclareTimerFunctions(const std::shared_ptr<CClassTypeInfo>& type, ETimerFunctions group)
{
    switch (group)
    {
    case ETimerFunctions::Start:
        type->AddFunction(MakeForwardingFunctionDef("InternalTimerCallback", &InternalTimerCallback, 0));
        ApplyFunctionFlags(
            type->AddFunction(MakeForwardingFunctionDef("StartInternalTimer", &StartInternalTimer, 0)),
            FF_SCRIPT_CALLABLE);
        break;
    case ETimerFunctions::Cancel:
        ApplyFunctionFlags(type->AddFunction(MakeFunctionDef("CancelTimer", &CancelTimer, 0)),
                           FF_SCRIPT_CALLABLE);
        break;
    }
}

[[maybe_unused]] const bool g_TimerFunctionsInstalled =
    (SetTimerFunctionDeclarer(&DeclareTimerFunctions), true);
} // namespace
} // namespace ox
