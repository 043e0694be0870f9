#pragma once

// The unique application, device and vendor identifiers. A host
// may supply them; where it gives none, the kernel makes the application and
// device identifiers itself, once, and keeps them in its default key-value
// store (domain "Kernel", names "GetUniqueApplicationId" and
// "GetUniqueDeviceId") so that they stay the same from run to run. A
// kernel-made identifier is 32 upper-case hexadecimal digits: the 16 bytes of
// a new GUID in memory order. Any thread may call.

#include "KernelNamespace.h"

#include <string>

namespace OX_KERNEL_NS::Util
{
// The host's identifier when it gives one (asked again on every call, never
// stored), else the stored one, made and stored on first request. Empty only
// when neither the host nor the default store can give one.
std::string GetUniqueApplicationId();
std::string GetUniqueDeviceId();
// The host's vendor identifier, or empty; never stored or made.
std::string GetUniqueVendorId();
} // namespace OX_KERNEL_NS::Util
