#pragma once

// The stored state of a mail dialog; a platform class adds Show.

#include "Utilities/AlertDialog/IMailDialog.h"

#if OX_KERNEL_PRIVATE
#include <string>

namespace OX_KERNEL_NS
{
class BaseMailDialog : public IMailDialog
{
public:
    // Called right after creation: the callback receives the dialog through it.
    void SetSelf(std::weak_ptr<IMailDialog> self) { m_self = std::move(self); }

    void SetRecipient(const char* recipient) override { Store(recipient, m_hasRecipient, m_recipient); }
    void SetSubject(const char* subject) override { Store(subject, m_hasSubject, m_subject); }
    void SetBody(const char* body) override { Store(body, m_hasBody, m_body); }
    const char* GetRecipient() const override { return m_hasRecipient ? m_recipient.c_str() : nullptr; }
    const char* GetSubject() const override { return m_hasSubject ? m_subject.c_str() : nullptr; }
    const char* GetBody() const override { return m_hasBody ? m_body.c_str() : nullptr; }
    void SetCallback(MailCallback callback) override { m_callback = std::move(callback); }
    MailCallback GetCallback() const override { return m_callback; }

protected:
    std::shared_ptr<IMailDialog> GetSelf() const { return m_self.lock(); }

private:
    static void Store(const char* text, bool& isSet, std::string& stored)
    {
        isSet = text != nullptr;
        stored = text != nullptr ? text : "";
    }

    bool m_hasRecipient = false;
    bool m_hasSubject = false;
    bool m_hasBody = false;
    std::string m_recipient;
    std::string m_subject;
    std::string m_body;
    std::weak_ptr<IMailDialog> m_self;
    MailCallback m_callback;
};
} // namespace OX_KERNEL_NS
#endif
