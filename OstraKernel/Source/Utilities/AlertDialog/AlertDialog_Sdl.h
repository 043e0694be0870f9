#pragma once

// The kernel's own alert dialog: a message box with the dialog's buttons, shown
// on the main thread through the dispatch queue whatever thread calls Show.

#include "Utilities/AlertDialog/BaseAlertDialog.h"

#include <string>
#include <vector>

namespace OX_KERNEL_NS::Internal
{
class AlertDialogImpl final : public BaseAlertDialog
{
public:
    // A new dialog that knows itself (BaseAlertDialog::SetSelf).
    static std::shared_ptr<AlertDialogImpl> Create();

protected:
    // Posts the box to the main thread; true when the queue took it. The
    // posted closure keeps the dialog alive until the callback has run.
    bool DoShow(const char* title, const char* message, const ButtonList& buttons) override;
    // A modal message box cannot be closed from outside.
    void DoCancel(AlertButton::Type) override {}

private:
    struct PendingButton
    {
        std::string text;
        AlertButton::Type position;
    };

    void DoShowFromMainThread(const std::string& title, const std::string& message,
                              std::vector<PendingButton> buttons);
};
} // namespace OX_KERNEL_NS::Internal
