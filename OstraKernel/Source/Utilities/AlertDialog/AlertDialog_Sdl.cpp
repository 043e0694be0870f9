#include "Utilities/AlertDialog/AlertDialog_Sdl.h"

#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Utilities/AlertDialog/MessageBoxPresenter.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <algorithm>

namespace OX_KERNEL_NS::Internal
{
std::shared_ptr<AlertDialogImpl> AlertDialogImpl::Create()
{
    std::shared_ptr<AlertDialogImpl> dialog = std::make_shared<AlertDialogImpl>();
    dialog->SetSelf(dialog);
    return dialog;
}

bool AlertDialogImpl::DoShow(const char* title, const char* message, const ButtonList& buttons)
{
    std::shared_ptr<IAlertDialog> self = GetSelf();
    if (!self)
    {
        // Nothing would keep the dialog alive until the box closes.
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Internal::AlertDialogImpl::DoShow"), 0,
                     "AlertDialog: The dialog is not held by a shared pointer.");
        return false;
    }
    std::vector<PendingButton> pending;
    pending.reserve(buttons.size());
    for (const ButtonInfo& button : buttons)
        pending.push_back({button.text != nullptr ? button.text : "", button.position});
    return Util::RunOnMainThread(
        [this, self = std::move(self), title = std::string(title != nullptr ? title : ""),
         message = std::string(message != nullptr ? message : ""), pending = std::move(pending)]() mutable
        { DoShowFromMainThread(title, message, std::move(pending)); },
        0);
}

void AlertDialogImpl::DoShowFromMainThread(const std::string& title, const std::string& message,
                                           std::vector<PendingButton> buttons)
{
    if (GetButtonOrder() == 2)
        std::reverse(buttons.begin(), buttons.end());

    // Buttons in list order, identified by their list index; the last one is
    // the default.
    std::vector<SDL_MessageBoxButtonData> boxButtons;
    boxButtons.reserve(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const Uint32 flags = i + 1 == buttons.size() ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        boxButtons.push_back({flags, static_cast<int>(i), buttons[i].text.c_str()});
    }
    SDL_MessageBoxData data{};
    // Without this flag some SDL back ends lay the buttons out right to left.
    data.flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    IHost* host = GetHost();
    data.window = host != nullptr ? static_cast<SDL_Window*>(host->GetWindowHandle()) : nullptr;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = static_cast<int>(boxButtons.size());
    data.buttons = boxButtons.data();

    int buttonIndex = -1;
    std::string error;
    if (!GetMessageBoxPresenter()->Present(data, buttonIndex, error))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Internal::AlertDialogImpl::DoShowFromMainThread"), 0,
                     "AlertDialog: The message box could not be shown: %s", error.c_str());
        buttonIndex = -1;
    }
    OX_ASSERT(buttonIndex >= 0 && buttonIndex < (int)buttons.size());
    if (buttonIndex >= 0 && buttonIndex < static_cast<int>(buttons.size()))
        InvokeCallback(buttons[static_cast<size_t>(buttonIndex)].position);
}
} // namespace OX_KERNEL_NS::Internal
