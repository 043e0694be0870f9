#include "Utilities/AlertDialog/MailDialog.h"

#if OX_KERNEL_PRIVATE
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Utilities/AlertDialog/MailDialog_Xdg.h"

namespace OX_KERNEL_NS
{
std::shared_ptr<IMailDialog> CreateMailDialog()
{
    if (IHost* host = GetHost())
    {
        if (std::shared_ptr<IMailDialog> dialog = host->CreateMailDialog())
            return dialog;
    }
    return Internal::MailDialogImpl::Create();
}

namespace Util
{
bool ShowMailDialog(const std::string& recipient, const std::string& subject, const std::string& body)
{
    if (IHost* host = GetHost(); host != nullptr && host->ShowMailDialog(recipient, subject, body))
        return true;
    std::shared_ptr<IMailDialog> dialog = CreateMailDialog();
    if (!dialog)
        return false;
    dialog->SetRecipient(recipient.c_str());
    dialog->SetSubject(subject.c_str());
    dialog->SetBody(body.c_str());
    return dialog->Show();
}
} // namespace Util
} // namespace OX_KERNEL_NS
#endif
