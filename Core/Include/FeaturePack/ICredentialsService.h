#pragma once

// The player's identity with one platform provider. The feature pack files the
// provider's achievement service under the provider this service names.

#include <cstdint>

namespace ox
{
class ICredentialsService
{
public:
    virtual ~ICredentialsService() = default;
    // The provider (a Credentials value).
    virtual int32_t GetType() const = 0;
};
} // namespace ox
