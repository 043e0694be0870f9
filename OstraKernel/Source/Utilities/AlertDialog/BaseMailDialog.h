#pragma once

// The stored state of a mail dialog; a platform class adds Show.

#include "Utilities/AlertDialog/IMailDialog.h"

#if OX_KERNEL_PRIVATE
#include "Utilities/AlertDialog/DialogText.h"

namespace OX_KERNEL_NS
{
class BaseMailDialog : public IMailDialog
{
public:
    // Called right after creation: the callback receives the dialog through it.
    void SetSelf(std::weak_ptr<IMailDialog> self) { m_self = std::move(self); }

    void SetRecipient(const char* recipient) override { m_recipient.Set(recipient); }
    void SetSubject(const char* subject) override { m_subject.Set(subject); }
    void SetBody(const char* body) override { m_body.Set(body); }
    const char* GetRecipient() const override { return m_recipient.Get(); }
    const char* GetSubject() const override { return m_subject.Get(); }
    const char* GetBody() const override { return m_body.Get(); }
    void SetCallback(MailCallback callback) override { m_callback = std::move(callback); }
    MailCallback GetCallback() const override { return m_callback; }

protected:
    std::shared_ptr<IMailDialog> GetSelf() const { return m_self.lock(); }

private:
    CDialogText m_recipient;
    CDialogText m_subject;
    CDialogText m_body;
    std::weak_ptr<IMailDialog> m_self;
    MailCallback m_callback;
};
} // namespace OX_KERNEL_NS
#endif
