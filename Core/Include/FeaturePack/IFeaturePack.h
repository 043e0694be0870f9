#pragma once

// The feature pack as the engine core reaches it: the services it offers.
// The feature pack subsystem implements it and registers it with the core.

#include <cstdint>
#include <memory>

namespace ox
{
class IDashboardService;
class IFeaturePackService;
class IReportingService;

class IFeaturePack
{
public:
    virtual ~IFeaturePack() = default;
    // Empty when the pack offers no reporting.
    virtual std::shared_ptr<IReportingService> GetReportingService() = 0;
    // The pack's work of one main-loop pass.
    virtual void Update() {}
    // The application became the active one, or stopped being it.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // The pack's service of that number; empty when it has none.
    virtual std::shared_ptr<IFeaturePackService> GetIndexedService(int32_t index)
    {
        (void)index;
        return {};
    }
    // Empty when the pack has no dashboard.
    virtual std::shared_ptr<IDashboardService> GetDashboardService() { return {}; }
};
} // namespace ox
