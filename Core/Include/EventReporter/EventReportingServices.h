#pragma once

// What event reporting reaches of the engine core: the feature pack, and
// through it the event-tracking service. Both are asked again on every use.
//
// Stand-in: the engine core and the feature pack do not exist yet; the core
// fills this in at start-up. Until then there is no feature pack and every
// event is dropped.

#include <functional>
#include <memory>

namespace ox
{
class IEventTrackingService;

// The part of the feature pack that offers the event-tracking service.
class IEventTrackingProvider
{
public:
    virtual ~IEventTrackingProvider() = default;
    // Empty when the feature pack has no event-tracking service.
    virtual std::shared_ptr<IEventTrackingService> GetEventTrackingService() = 0;
};

struct SEventReportingServices
{
    // The engine core's feature pack; empty (or answering empty) without one.
    std::function<std::shared_ptr<IEventTrackingProvider>()> m_FeaturePack;
};

// The process-wide services; main thread only.
SEventReportingServices& EventReportingServices();

// The feature pack, empty when there is none.
std::shared_ptr<IEventTrackingProvider> GetEventTrackingProvider();
// The feature pack's event-tracking service, empty when either is missing.
std::shared_ptr<IEventTrackingService> GetEventTrackingService();
} // namespace ox
