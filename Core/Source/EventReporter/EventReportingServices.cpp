#include "EventReporter/EventReportingServices.h"

#include "EventReporter/IEventTrackingService.h"

namespace ox
{
SEventReportingServices& EventReportingServices()
{
    static SEventReportingServices services;
    return services;
}

std::shared_ptr<IEventTrackingProvider> GetEventTrackingProvider()
{
    const SEventReportingServices& services = EventReportingServices();
    return services.m_FeaturePack ? services.m_FeaturePack() : nullptr;
}

std::shared_ptr<IEventTrackingService> GetEventTrackingService()
{
    const std::shared_ptr<IEventTrackingProvider> featurePack = GetEventTrackingProvider();
    return featurePack ? featurePack->GetEventTrackingService() : nullptr;
}
} // namespace ox
