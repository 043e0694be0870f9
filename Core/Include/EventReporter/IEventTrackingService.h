#pragma once

// The event-tracking service that the feature pack may offer: it receives the
// event records, the session identifier, the player's consent and the first
// input. Nothing in the engine implements it; a service plugged into the
// feature pack decides what to do with what it is handed.

#include <cstdint>
#include <string>

namespace ox
{
class IEventTrackingService
{
public:
    virtual ~IEventTrackingService() = default;
    virtual void StartSession(const std::string& sessionId, bool justCreated) = 0;
    // An event outside a game.
    virtual void ReportEvent(const std::string& record) = 0;
    // An event inside a game, with the value of the game content it belongs to.
    virtual void ReportGameEvent(const std::string& record, intptr_t gameContentValue) = 0;
    virtual void GiveConsent() = 0;
    virtual void NotifyFirstInput() = 0;
    // Hands over what the service still holds back (the project calls it when
    // the application goes to the background); a service that holds nothing
    // back has nothing to do.
    virtual void Commit() {}
};
} // namespace ox
