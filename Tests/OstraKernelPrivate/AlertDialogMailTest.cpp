// The private kernel instance's mail dialog (this executable links oxprv).
#include "PrivateKernelTestSupport.h"

#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Utilities/AlertDialog/MailDialog.h"
#include "Utilities/AlertDialog/MailDialog_Xdg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oxprv;
using Internal::MailDialogImpl;

namespace
{
class MailHost : public BaseHost<>
{
public:
    std::shared_ptr<IMailDialog> CreateMailDialog() override { return dialog; }
    bool ShowMailDialog(const std::string& recipient, const std::string&, const std::string&) override
    {
        handedRecipients.push_back(recipient);
        return handlesMail;
    }

    std::shared_ptr<IMailDialog> dialog;
    bool handlesMail = false;
    std::vector<std::string> handedRecipients;
};

class MailDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { DispatchQueue::Dispatch(); }
    void TearDown() override
    {
        DispatchQueue::Dispatch();
        SetHost(nullptr);
    }

    // A dialog whose opener records the addresses instead of starting a mail client.
    std::shared_ptr<MailDialogImpl> MakeDialog()
    {
        return MailDialogImpl::Create(
            [this](const std::string& address)
            {
                m_opened.push_back(address);
                return m_opens;
            });
    }

    std::vector<std::string> m_opened;
    bool m_opens = true;
};
} // namespace

TEST(MailToUriTest, EncodesEveryValueSoItStaysInItsField)
{
    struct Case
    {
        const char* name;
        const char* recipient;
        const char* subject;
        const char* body;
        std::string uri;
    };
    const std::vector<Case> cases = {
        {"all three", "a@b.example", "Hi there", "x y", "mailto:a@b.example?body=x%20y&subject=Hi%20there"},
        {"subject alone", nullptr, "S", nullptr, "mailto:?subject=S"},
        {"body alone", nullptr, nullptr, "B", "mailto:?body=B"},
        {"nothing", nullptr, nullptr, nullptr, "mailto:"},
        {"set but empty", "", "", "", "mailto:?body=&subject="},
        {"fields in the body", nullptr, nullptr, "a&cc=evil@x.example",
         "mailto:?body=a%26cc%3Devil@x.example"},
        {"query and fragment in the subject", nullptr, "a?b#c", nullptr, "mailto:?subject=a%3Fb%23c"},
        {"header in the recipient", "x@y.example?bcc=e@v.example", nullptr, nullptr,
         "mailto:x@y.example%3Fbcc%3De@v.example"},
        {"recipient list", "a@b.example,c@d.example", nullptr, nullptr, "mailto:a@b.example,c@d.example"},
        {"percent", "100%@x.example", "50%", "%41", "mailto:100%25@x.example?body=%2541&subject=50%25"},
        {"other delimiters", nullptr, "/;[]\"<>\\^`{|}", nullptr,
         "mailto:?subject=%2F%3B%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"kept characters", "A-z.0_9~!$'()*+,:@", "A-z.0_9~!$'()*+,:@", nullptr,
         "mailto:A-z.0_9~!$'()*+,:@?subject=A-z.0_9~!$'()*+,:@"},
        {"UTF-8 and controls", nullptr, "\xC3\xA9\t", "\x7F", "mailto:?body=%7F&subject=%C3%A9%09"},
        {"body line breaks", nullptr, "a\nb", "1\n2\r\n3\r4\n\n5",
         "mailto:?body=1%0D%0A2%0D%0A3%0D%0A4%0D%0A%0D%0A5&subject=a%0Ab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MailDialogImpl::BuildMailToUri(c.recipient, c.subject, c.body), c.uri);
    }
}

TEST_F(MailDialogTest, ShowHandsTheAddressOverAndCallsBackOnTheMainThread)
{
    std::shared_ptr<MailDialogImpl> dialog = MakeDialog();
    dialog->SetRecipient("a@b.example");
    dialog->SetSubject("S");
    dialog->SetBody("B");
    dialog->SetBody(nullptr);
    EXPECT_EQ(dialog->GetBody(), nullptr);
    std::vector<int32_t> results;
    IMailDialog* seen = nullptr;
    dialog->SetCallback(
        [&](std::shared_ptr<IMailDialog> self, int32_t result)
        {
            results.push_back(result);
            seen = self.get();
        });

    EXPECT_TRUE(dialog->Show());
    EXPECT_EQ(m_opened, std::vector<std::string>{"mailto:a@b.example?subject=S"});
    EXPECT_TRUE(results.empty()); // posted, not called
    DispatchQueue::Dispatch();
    EXPECT_EQ(results, std::vector<int32_t>{0});
    EXPECT_EQ(seen, dialog.get());
}

TEST_F(MailDialogTest, AnAddressThatCannotBeOpenedFailsWithoutCallback)
{
    m_opens = false;
    std::shared_ptr<MailDialogImpl> dialog = MakeDialog();
    int calls = 0;
    dialog->SetCallback([&](std::shared_ptr<IMailDialog>, int32_t) { ++calls; });
    ox::test::ScopedLogCapture log;
    EXPECT_FALSE(dialog->Show());
    DispatchQueue::Dispatch();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"MailDialog: The mail could not be handed to the mail client."});
}

TEST_F(MailDialogTest, ShowMailDialogAsksTheHostFirst)
{
    MailHost host;
    SetHost(&host);
    host.handlesMail = true;
    EXPECT_TRUE(Util::ShowMailDialog("h@x.example", "S", "B"));
    EXPECT_EQ(host.handedRecipients, std::vector<std::string>{"h@x.example"});
    EXPECT_TRUE(m_opened.empty());

    host.handlesMail = false;
    host.dialog = MakeDialog();
    EXPECT_TRUE(Util::ShowMailDialog("r@x.example", "Sub&ject", "Bo=dy"));
    EXPECT_EQ(m_opened, std::vector<std::string>{"mailto:r@x.example?body=Bo%3Ddy&subject=Sub%26ject"});
}
