#pragma once

// Creating and showing alert dialogs. The host is asked first; the kernel's
// own dialog is the fallback.

#include "KernelNamespace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IAlertDialog;

// The host's dialog when it supplies one, else the kernel's own.
std::shared_ptr<IAlertDialog> CreateAlertDialog();

namespace Util
{
// Shows an alert with buttonCount buttons (texts in `buttons`) and reports the
// pressed position to the callback (may be empty) on the main thread. An empty
// title or message is left unset. False without a host, when there is no
// button, or when the alert could not be scheduled.
bool ShowAlert(std::function<void(int32_t)> callback, const std::string& title, const std::string& message,
               int buttonCount, const std::string* buttons);
// One button, no callback.
bool ShowAlert(const std::string& title, const std::string& message, const std::string& button);
} // namespace Util
} // namespace OX_KERNEL_NS
