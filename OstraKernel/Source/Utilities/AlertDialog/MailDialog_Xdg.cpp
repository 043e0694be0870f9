#include "Utilities/AlertDialog/MailDialog_Xdg.h"

#if OX_KERNEL_PRIVATE
#include "Platform/Platform.h"
#include "Utilities/Log.h"
#include "Utilities/Utilities.h"

#include <string_view>

namespace OX_KERNEL_NS::Internal
{
namespace
{
// Characters that may stand for themselves in an address and in a field value
// of a mailto: URI: the unreserved ones and the delimiters without meaning
// there. Everything else, among them '%', '&', '=', '?', '#', '/', ';', '[',
// ']' and every byte from 0x80, is percent-encoded (non-ASCII text is UTF-8).
bool IsLiteral(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("-._~!$'()*+,:@").find(static_cast<char>(c)) != std::string_view::npos;
}

void AppendEncoded(std::string& out, std::string_view value, bool isBody)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < value.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(value[i]);
        if (isBody && (c == '\r' || c == '\n'))
        {
            // Mail bodies break lines with CR LF; a CR LF pair counts once.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += "%0D%0A";
        }
        else if (IsLiteral(c))
        {
            out.push_back(static_cast<char>(c));
        }
        else
        {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
}
} // namespace

std::shared_ptr<MailDialogImpl> MailDialogImpl::Create(Opener opener)
{
    std::shared_ptr<MailDialogImpl> dialog = std::make_shared<MailDialogImpl>(std::move(opener));
    dialog->SetSelf(dialog);
    return dialog;
}

MailDialogImpl::MailDialogImpl(Opener opener) : m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [](const std::string& address) { return Util::OpenURL(address); };
}

std::string MailDialogImpl::BuildMailToUri(const char* recipient, const char* subject, const char* body)
{
    std::string uri = "mailto:";
    if (recipient != nullptr)
        AppendEncoded(uri, recipient, false);
    if (body != nullptr)
    {
        uri += "?body=";
        AppendEncoded(uri, body, true);
    }
    if (subject != nullptr)
    {
        uri += body != nullptr ? "&subject=" : "?subject=";
        AppendEncoded(uri, subject, false);
    }
    return uri;
}

bool MailDialogImpl::Show()
{
    if (!m_opener(BuildMailToUri(GetRecipient(), GetSubject(), GetBody())))
    {
        OX_LOG_ERROR(OX_KERNEL_QUALIFIED("Internal::MailDialogImpl::Show"), 0,
                     "MailDialog: The mail could not be handed to the mail client.");
        return false;
    }
    if (GetCallback())
    {
        Util::RunOnMainThread([self = GetSelf(), callback = GetCallback()] { callback(self, 0); }, 0);
    }
    return true;
}
} // namespace OX_KERNEL_NS::Internal
#endif
