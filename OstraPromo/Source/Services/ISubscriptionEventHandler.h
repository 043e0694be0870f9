#pragma once

// What the game registers with a subscription service to hear of its events.
// The services declare the events they send.

namespace oxx
{
class ISubscriptionEventHandler
{
public:
    virtual ~ISubscriptionEventHandler() = default;
};
} // namespace oxx
