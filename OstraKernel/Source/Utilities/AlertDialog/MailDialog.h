#pragma once

// Creating and showing mail dialogs (private kernel instance only). The host
// is asked first; the kernel's own dialog is the fallback.

#include "KernelNamespace.h"

#if OX_KERNEL_PRIVATE
#include <memory>
#include <string>

namespace OX_KERNEL_NS
{
class IMailDialog;

// The host's dialog when it supplies one, else the kernel's own.
std::shared_ptr<IMailDialog> CreateMailDialog();

namespace Util
{
// Hands a mail to the host or to the system's mail client; true when it went.
bool ShowMailDialog(const std::string& recipient, const std::string& subject, const std::string& body);
} // namespace Util
} // namespace OX_KERNEL_NS
#endif
