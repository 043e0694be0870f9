#pragma once

// The stored state of an alert dialog and the platform-independent parts of
// showing and cancelling it. A platform class adds DoShow and DoCancel.

#include "Utilities/AlertDialog/DialogText.h"
#include "Utilities/AlertDialog/IAlertDialog.h"

#include <vector>

namespace OX_KERNEL_NS
{
class BaseAlertDialog : public IAlertDialog
{
public:
    // One button as the platform shows it: its text and its position.
    struct ButtonInfo
    {
        const char* text;
        AlertButton::Type position;
    };
    using ButtonList = std::vector<ButtonInfo>;

    // Called right after creation: the dialog hands itself to its callback
    // and keeps itself alive while a box is pending through this pointer.
    void SetSelf(std::weak_ptr<IAlertDialog> self) { m_self = std::move(self); }

    void SetTitle(const char* title) override;
    void SetMessage(const char* message) override;
    void SetButton(AlertButton::Type position, const char* text) override;
    const char* GetTitle() const override;
    const char* GetMessage() const override;
    const char* GetButton(AlertButton::Type position) const override;
    int32_t GetButtonCount() const override { return m_buttonCount; }
    void SetButtonOrder(int32_t order) override { m_buttonOrder = order; }
    int32_t GetButtonOrder() const override { return m_buttonOrder; }
    void SetCancelButton(AlertButton::Type position) override;
    AlertButton::Type GetCancelButton() const override { return m_cancelButton; }
    void SetCallback(AlertCallback callback) override { m_callback = std::move(callback); }
    AlertCallback GetCallback() const override { return m_callback; }
    bool Show() override;
    void Cancel() override;

protected:
    // Shows the buttons of the list (filled positions in position order).
    virtual bool DoShow(const char* title, const char* message, const ButtonList& buttons) = 0;
    virtual void DoCancel(AlertButton::Type position) = 0;

    std::shared_ptr<IAlertDialog> GetSelf() const { return m_self.lock(); }
    // Reports the pressed position to the callback; positions outside 0..2 are
    // refused with an error.
    void InvokeCallback(AlertButton::Type position);

private:
    std::weak_ptr<IAlertDialog> m_self;
    CDialogText m_title;
    CDialogText m_message;
    CDialogText m_buttons[AlertButton::COUNT]; // unset: the position is empty
    int32_t m_buttonCount = 0;
    int32_t m_buttonOrder = 0;
    AlertButton::Type m_cancelButton = AlertButton::NONE;
    AlertCallback m_callback;
};
} // namespace OX_KERNEL_NS
