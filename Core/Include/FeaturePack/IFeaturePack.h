#pragma once

// The feature pack as the engine core reaches it: the services it offers.
// The feature pack subsystem implements it and registers it with the core.

#include <memory>

namespace ox
{
class IReportingService;

class IFeaturePack
{
public:
    virtual ~IFeaturePack() = default;
    // Empty when the pack offers no reporting.
    virtual std::shared_ptr<IReportingService> GetReportingService() = 0;
};
} // namespace ox
