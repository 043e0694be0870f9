// Named timers of hierarchy objects. A timer is an ordinary child object of a
// timer class named "Timers_" + the timer's name, connected to the function
// it calls by a trigger connection and removed through the deferred removal
// when it is cancelled or, with auto delete, when it ends.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/ScriptEvents.h"
#include "InlineList.h"
#include "RTTI/ValueText.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <memory>
#include <string>

namespace ox
{
namespace
{
constexpr float kMinimumInterval = 0.001f;
constexpr const char* kTimerPrefix = "Timers_";
constexpr const char* kDefaultInternalTimer = "Default_Internal_Timer";

// Shorter durations (and NaN) run for the shortest interval.
float ClampInterval(float duration)
{
    return std::max(kMinimumInterval, duration);
}

std::string TimerChildName(std::string_view name)
{
    std::string childName(kTimerPrefix);
    childName.append(name);
    return childName;
}
} // namespace

bool CHierarchyObject::StartTimer(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                                  std::string_view functionName, float duration, bool useFastForward,
                                  bool notifyOnUpdate, bool looped)
{
    if (IsHierarchyFlagSet())
    {
        return false;
    }
    CancelTimer(std::string(name));
    const float interval = ClampInterval(duration);
    std::shared_ptr<CHierarchyObject> timer = CreateChildObject("CTimer", TimerChildName(name));
    if (!timer)
    {
        return false;
    }
    ITimerRole* role = dynamic_cast<ITimerRole*>(timer.get());
    if (!role ||
        !timer->ConnectUniqueTriggerTo(notifyOnUpdate ? "OnUpdated" : "OnTimer", target, functionName))
    {
        timer->DeleteLater();
        return false;
    }
    role->SetTimerSettings(interval, looped, useFastForward, true);
    role->StartTimer();
    return true;
}

bool CHierarchyObject::StartTimer(std::string_view name, std::string_view functionName, float duration,
                                  bool useFastForward, bool notifyOnUpdate, bool looped)
{
    return StartTimer(name, GetSelf(), functionName, duration, useFastForward, notifyOnUpdate, looped);
}

std::shared_ptr<CHierarchyObject>
CHierarchyObject::StartInternalTimer(float duration, bool looped, bool autoDelete, bool useFastForward,
                                     const std::shared_ptr<const CClassTypeInfo>& timerClass,
                                     const std::string& name)
{
    if (IsHierarchyFlagSet())
    {
        return nullptr;
    }
    const std::shared_ptr<CClassTypeInfo> timerBase = FindClassByName("CTimer", false);
    const CClassTypeInfo* type = timerClass ? timerClass.get() : timerBase.get();
    if (!type || !timerBase || !type->IsType(timerBase.get()))
    {
        return nullptr;
    }
    const std::string timerName = name.empty() ? std::string(kDefaultInternalTimer) : name;
    CancelTimer(timerName);
    const float interval = ClampInterval(duration);
    if (!m_Hierarchy)
    {
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> timer = m_Hierarchy->CreateObject(
        TimerChildName(timerName), type, std::static_pointer_cast<CHierarchyObject>(GetSelf()));
    if (!timer)
    {
        return nullptr;
    }
    ITimerRole* role = dynamic_cast<ITimerRole*>(timer.get());
    if (!role || !timer->ConnectUniqueTriggerTo("OnTimer", GetSelf(), "InternalTimerCallback"))
    {
        // Removed at once (deferred only while an update runs): a timer that
        // could not be connected must not stay behind, with or without an
        // owner that collects deferred deletions.
        m_Hierarchy->RemoveObject(timer);
        return nullptr;
    }
    role->SetTimerSettings(interval, looped, useFastForward, autoDelete);
    role->StartTimer();
    return timer;
}

std::shared_ptr<CHierarchyObject> CHierarchyObject::CreateModifier(std::string_view name, float duration)
{
    if (IsHierarchyFlagSet())
    {
        return nullptr;
    }
    CancelTimer(std::string(name));
    std::shared_ptr<CHierarchyObject> modifier = CreateChildObject("CModifier", TimerChildName(name));
    if (!modifier)
    {
        return nullptr;
    }
    ITimerRole* role = dynamic_cast<ITimerRole*>(modifier.get());
    if (!role)
    {
        modifier->DeleteLater();
        return nullptr;
    }
    // Not started: the caller sets the modifier up first.
    role->SetTimerSettings(ClampInterval(duration), false, true, true);
    return modifier;
}

void CHierarchyObject::CancelTimer(const std::string& name)
{
    const std::shared_ptr<CClassTypeInfo> timerClass = FindClassByName("CTimer", false);
    if (!timerClass)
    {
        return;
    }
    // Collected first so that the renames and removals of the cancels do not
    // disturb the walk; a prefix test, so "Blink" also matches "Blinking".
    const std::string pattern = TimerChildName(name);
    TInlineList<std::shared_ptr<CHierarchyObject>> timers;
    for (CHierarchyObject* child : m_Children)
    {
        if (child->IsType(timerClass.get()) && child->GetName().compare(0, pattern.size(), pattern) == 0)
            timers.Add(std::static_pointer_cast<CHierarchyObject>(child->GetSelf()));
    }
    for (size_t i = 0; i < timers.Size(); ++i)
    {
        CancelTimer(timers[i]);
    }
}

void CHierarchyObject::CancelTimer(const std::shared_ptr<CHierarchyObject>& timer)
{
    if (!timer)
    {
        return;
    }
    ITimerRole* role = dynamic_cast<ITimerRole*>(timer.get());
    if (!role)
    {
        OX_LOG_WARNING("ox::CHierarchyObject::CancelTimer", 0, "Object '%s' is not a timer",
                       timer->GetName().c_str());
        return;
    }
    role->StopTimer();
    // Renamed at once, so that a new timer of the same name can start before
    // the deferred removal takes this one.
    timer->SetName(timer->GetName() + "_" + GuidToString(timer->GetGUID()));
    timer->DeleteLater();
}

void CHierarchyObject::InternalTimerCallback(CHierarchyObject& timer)
{
    sev::OnInternalTimer(*this, timer);
}
} // namespace ox
