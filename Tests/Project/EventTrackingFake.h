#pragma once

// A feature pack that offers an event-tracking service counting its commits,
// installed for event reporting while the helper lives.

#include "EventReporter/EventReportingServices.h"
#include "EventReporter/IEventTrackingService.h"

#include <memory>
#include <string>

namespace ox::test
{
class CCommitCountingTracking final : public IEventTrackingService
{
public:
    void StartSession(const std::string&, bool) override {}
    void ReportEvent(const std::string&) override {}
    void ReportGameEvent(const std::string&, intptr_t) override {}
    void GiveConsent() override {}
    void NotifyFirstInput() override {}
    void Commit() override { ++m_Commits; }
    int m_Commits = 0;
};

class CTrackingFeaturePack final : public IEventTrackingProvider
{
public:
    std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return m_Service; }
    std::shared_ptr<CCommitCountingTracking> m_Service = std::make_shared<CCommitCountingTracking>();
};

struct ScopedEventTracking
{
    ScopedEventTracking()
    {
        EventReportingServices().m_FeaturePack = [pack = m_Pack] { return pack; };
    }
    ~ScopedEventTracking() { EventReportingServices() = SEventReportingServices(); }
    ScopedEventTracking(const ScopedEventTracking&) = delete;
    ScopedEventTracking& operator=(const ScopedEventTracking&) = delete;
    int Commits() const { return m_Pack->m_Service->m_Commits; }
    std::shared_ptr<CTrackingFeaturePack> m_Pack = std::make_shared<CTrackingFeaturePack>();
};
} // namespace ox::test
