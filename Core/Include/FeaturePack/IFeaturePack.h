#pragma once

// The feature pack as the engine core reaches it: the services it offers.
// The feature pack subsystem implements it and registers it with the core.

#include <cstdint>
#include <memory>

namespace ox
{
class IAchievementService;
class ICredentialsService;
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
    // The credentials service of a provider (a Credentials value); empty when
    // the provider has none.
    virtual std::shared_ptr<ICredentialsService> GetCredentialsService(int32_t provider)
    {
        (void)provider;
        return {};
    }
    // The achievement service of the provider the credentials service names;
    // empty when that provider has none.
    virtual std::shared_ptr<IAchievementService>
    GetAchievementService(const std::shared_ptr<ICredentialsService>& credentials)
    {
        (void)credentials;
        return {};
    }

    // A provider's achievement service, reached through its credentials
    // service; empty when either is missing.
    std::shared_ptr<IAchievementService> FindProviderAchievementService(int32_t provider)
    {
        const std::shared_ptr<ICredentialsService> credentials = GetCredentialsService(provider);
        return credentials ? GetAchievementService(credentials) : nullptr;
    }
};
} // namespace ox
