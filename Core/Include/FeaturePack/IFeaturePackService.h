#pragma once

// An indexed service of the feature pack that takes named values.

#include <cstdint>

namespace ox
{
class IFeaturePackService
{
public:
    virtual ~IFeaturePackService() = default;
    // Texts are NUL-terminated UTF-8; the flag's meaning is the service's.
    virtual void SetValue(const char* name, const char* value, int32_t flag) = 0;
};
} // namespace ox
