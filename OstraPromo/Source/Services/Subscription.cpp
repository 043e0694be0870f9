#include "Services/Subscription.h"

#include "Settings/UserSettings.h"

#include <algorithm>

namespace oxx
{
Subscription::Subscription(const std::string& name)
    : m_worker(Details::Task<bool>::Create(CancellationToken()))
{
    // The prefix keeps the category name from ever being empty.
    if (const std::shared_ptr<UserSettings> settings = UserSettings::GetInstance())
        m_settings = settings->GetCategory(("Subscription." + name).c_str());
}

Subscription::~Subscription()
{
    // Cancel first so a running request can end early, then wait, so none is
    // left running when the members go.
    m_worker->Cancel();
    m_worker->Wait();
    {
        oxprv::ScopedLock lock(m_lock);
        m_handlers.clear(); // the handlers belong to whoever registered them
    }
}

void Subscription::AddHandler(ISubscriptionEventHandler* handler)
{
    if (!handler)
        return;
    oxprv::ScopedLock lock(m_lock);
    m_handlers.push_back(handler);
}

void Subscription::RemoveHandler(ISubscriptionEventHandler* handler)
{
    if (!handler)
        return;
    oxprv::ScopedLock lock(m_lock);
    std::erase(m_handlers, handler);
}

std::vector<ISubscriptionEventHandler*> Subscription::CopyHandlers()
{
    oxprv::ScopedLock lock(m_lock);
    return m_handlers;
}
} // namespace oxx
