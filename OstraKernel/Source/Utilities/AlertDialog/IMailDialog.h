#pragma once

// A mail to write in the system's mail client: recipient, subject and body.
// Only the promotion library's private kernel instance has it.

#include "KernelNamespace.h"

#if OX_KERNEL_PRIVATE
#include "Utilities/NonCopyable.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace OX_KERNEL_NS
{
class IMailDialog;
// Called on the main thread once the mail was handed over, with the result 0.
using MailCallback = std::function<void(std::shared_ptr<IMailDialog>, int32_t)>;

class IMailDialog : public NonCopyable
{
public:
    virtual ~IMailDialog() = default;

    // Texts are copied; null clears them.
    virtual void SetRecipient(const char* recipient) = 0;
    virtual void SetSubject(const char* subject) = 0;
    virtual void SetBody(const char* body) = 0;
    // Null when not set.
    virtual const char* GetRecipient() const = 0;
    virtual const char* GetSubject() const = 0;
    virtual const char* GetBody() const = 0;
    virtual void SetCallback(MailCallback callback) = 0;
    virtual MailCallback GetCallback() const = 0;
    // True when the mail was handed to the system.
    virtual bool Show() = 0;
};
} // namespace OX_KERNEL_NS
#endif
