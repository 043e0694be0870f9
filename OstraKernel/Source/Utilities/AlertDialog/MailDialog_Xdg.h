#pragma once

// The kernel's own mail dialog: a mailto: address handed to the desktop's
// opener (Util::OpenURL).

#include "Utilities/AlertDialog/BaseMailDialog.h"

#if OX_KERNEL_PRIVATE
#include <string>

namespace OX_KERNEL_NS::Internal
{
class MailDialogImpl final : public BaseMailDialog
{
public:
    // Opens an address; true when it was handed over.
    using Opener = std::function<bool(const std::string& address)>;

    // A new dialog that knows itself; an empty opener means Util::OpenURL.
    static std::shared_ptr<MailDialogImpl> Create(Opener opener = {});

    explicit MailDialogImpl(Opener opener);

    bool Show() override;

    // "mailto:" with the recipient, then "?body=" and the body, then "&subject="
    // (or "?subject=" without a body) and the subject; null values are left
    // out. Values are percent-encoded so that no text can end its field or add
    // fields of its own, and the body's line breaks become "%0D%0A".
    static std::string BuildMailToUri(const char* recipient, const char* subject, const char* body);

private:
    Opener m_opener;
};
} // namespace OX_KERNEL_NS::Internal
#endif
