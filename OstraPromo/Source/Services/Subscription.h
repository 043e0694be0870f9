#pragma once

// What the subscription services share: their own category of the library's
// user settings, a background worker for their requests, the registered event
// handlers and the lock that guards them.

#include "Services/ISubscription.h"
#include "Tasks/Task.h"
#include "Threading/Mutex.h"

#include <memory>
#include <string>
#include <vector>

namespace oxx
{
class UserSettings;

class Subscription : public ISubscription
{
public:
    // The settings category is "Subscription." followed by the name; it stays
    // empty when the library has no settings or they cannot give one.
    explicit Subscription(const std::string& name);
    // Cancels the worker, then waits for its request to end. Never call it on
    // the worker's own thread.
    ~Subscription() override;

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void AddHandler(ISubscriptionEventHandler* handler) override;
    void RemoveHandler(ISubscriptionEventHandler* handler) override;

protected:
    // Empty when there is no settings category: nothing may be kept then.
    const std::shared_ptr<UserSettings>& GetSettings() const { return m_settings; }
    Details::Task<bool>& GetWorker() const { return *m_worker; }
    oxprv::Mutex& GetLock() { return m_lock; }
    // Taken under the lock, so a handler may unregister while it is notified.
    std::vector<ISubscriptionEventHandler*> CopyHandlers();

private:
    std::shared_ptr<UserSettings> m_settings;
    std::shared_ptr<Details::Task<bool>> m_worker;
    std::vector<ISubscriptionEventHandler*> m_handlers;
    oxprv::Mutex m_lock;
};
} // namespace oxx
