#pragma once

// A service that has the player send a prepared message and then remembers
// that it was sent (the newsletter, tell-a-friend).

namespace oxx
{
class ISubscriptionEventHandler;

class ISubscription
{
public:
    virtual ~ISubscription() = default;

    // Handlers are not owned; the caller keeps them alive while registered.
    // A null handler changes nothing.
    virtual void AddHandler(ISubscriptionEventHandler* handler) = 0;
    // Removes every registration of the handler.
    virtual void RemoveHandler(ISubscriptionEventHandler* handler) = 0;
};
} // namespace oxx
