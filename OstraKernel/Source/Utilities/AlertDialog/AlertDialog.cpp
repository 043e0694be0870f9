#include "Utilities/AlertDialog/AlertDialog.h"

#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Utilities/AlertDialog/AlertDialog_Sdl.h"
#include "Utilities/Log.h"

namespace OX_KERNEL_NS
{
std::shared_ptr<IAlertDialog> CreateAlertDialog()
{
    if (IHost* host = GetHost())
    {
        if (std::shared_ptr<IAlertDialog> dialog = host->CreateAlertDialog())
            return dialog;
    }
    return Internal::AlertDialogImpl::Create();
}

namespace Util
{
bool ShowAlert(std::function<void(int32_t)> callback, const std::string& title, const std::string& message,
               int buttonCount, const std::string* buttons)
{
    IHost* host = GetHost();
    if (host == nullptr)
        return false;
    if (buttonCount > 0 && buttons == nullptr)
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Util::ShowAlert"), 0, "AlertDialog: %d buttons without texts.",
                     buttonCount);
        return false;
    }
    if (host->ShowAlertDialog(callback, title, message, buttonCount, buttons))
        return true;

    std::shared_ptr<IAlertDialog> dialog = CreateAlertDialog();
    if (!dialog)
        return false;
    if (!title.empty())
        dialog->SetTitle(title.c_str());
    if (!message.empty())
        dialog->SetMessage(message.c_str());
    for (int i = 0; i < buttonCount; ++i)
        dialog->SetButton(static_cast<AlertButton::Type>(i), buttons[i].c_str());
    dialog->SetButtonOrder(1);
    if (callback)
    {
        dialog->SetCallback(
            [callback = std::move(callback)](std::shared_ptr<IAlertDialog>, AlertButton::Type position)
            { callback(position); });
    }
    return dialog->Show();
}

bool ShowAlert(const std::string& title, const std::string& message, const std::string& button)
{
    return ShowAlert(nullptr, title, message, 1, &button);
}
} // namespace Util
} // namespace OX_KERNEL_NS
