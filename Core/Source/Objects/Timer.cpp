// Minimal: to be completed by the scene-object subsystem.

#include "Objects/Timer.h"

#include "FunctionInfo/Trigger.h"
#include "RTTI/ClassFieldImpl.h"
#include "RTTI/TriggerDefImpl.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CTimer, "CTimer", 0)

namespace
{
// "OnTimer" passes the timer, so that one callback can serve several timers.
using OnTimerTrigger = CTriggerImpl<void(CTimer&)>;
} // namespace

bool CTimer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CTimer, m_Interval, "", "Timer"));
    type->AddField(OX_RTTI_FIELD(type, CTimer, m_Looped, "", "Looped"));
    type->AddField(OX_RTTI_FIELD(type, CTimer, m_UseFastForward, "", "Use Fast Forward"));
    type->AddField(OX_RTTI_FIELD(type, CTimer, m_AutoDelete, "", "Auto Delete"));
    type->AddTriggerDef(MakeTriggerDef<void(CTimer&)>("OnTimer"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnUpdated"));
    return true;
}

void CTimer::SetTimerSettings(float interval, bool looped, bool useFastForward, bool autoDelete)
{
    m_Interval = interval;
    m_Looped = looped;
    m_UseFastForward = useFastForward;
    m_AutoDelete = autoDelete;
}

void CTimer::StartTimer()
{
    m_Elapsed = 0.0f;
    m_Running = true;
    ++m_Run;
}

void CTimer::StopTimer()
{
    m_Running = false;
}

void CTimer::Update(float deltaTime)
{
    Super::Update(deltaTime);
    if (!m_Running)
    {
        return;
    }
    // The callbacks may cancel and remove the timer.
    const std::shared_ptr<CRttiClass> keep = GetSelf();
    const uint32_t run = m_Run;
    m_Elapsed += deltaTime;
    FireTrigger("OnUpdated");
    if (m_Running && run == m_Run && m_Elapsed >= m_Interval)
    {
        Elapse();
    }
}

bool CTimer::CanFastForward(float& time)
{
    if (!m_Running || !m_UseFastForward)
    {
        return false;
    }
    time = std::max(0.0f, m_Interval - m_Elapsed);
    return true;
}

void CTimer::FastForward()
{
    if (!m_Running || !m_UseFastForward)
    {
        return;
    }
    const std::shared_ptr<CRttiClass> keep = GetSelf();
    m_Elapsed = m_Interval;
    Elapse();
}

void CTimer::Elapse()
{
    const uint32_t run = m_Run;
    if (auto trigger = std::dynamic_pointer_cast<OnTimerTrigger>(FindTrigger("OnTimer")))
    {
        trigger->Fire(*this);
    }
    // Stopped, cancelled or started anew by the callback: that stands.
    if (!m_Running || run != m_Run)
    {
        return;
    }
    if (m_Looped)
    {
        m_Elapsed = 0.0f;
        return;
    }
    m_Running = false;
    if (m_AutoDelete)
    {
        DeleteLater();
    }
}
} // namespace ox
