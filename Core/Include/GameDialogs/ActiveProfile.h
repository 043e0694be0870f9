#pragma once

#include <memory>

namespace ox
{
class CProfile;

// The profile manager's active profile; empty without a manager or profile.
std::shared_ptr<CProfile> GetActiveDialogProfile();
} // namespace ox
