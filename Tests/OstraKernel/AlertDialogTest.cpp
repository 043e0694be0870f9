#include "LogCapture.h"
#include "ScopedEnv.h"

#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Platform/Platform.h"
#include "Utilities/AlertDialog/AlertDialog.h"
#include "Utilities/AlertDialog/AlertDialog_Sdl.h"
#include "Utilities/AlertDialog/MessageBoxPresenter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace ox;

namespace
{
constexpr const char* kNotShownAssertion =
    "ASSERTION FAILED: buttonIndex >= 0 && buttonIndex < (int)buttons.size()";

// Answers like a user pressing the button with id `press`, and keeps a copy of
// what SDL would have been asked to show.
class RecordingPresenter final : public IMessageBoxPresenter
{
public:
    struct Button
    {
        Uint32 flags;
        int id;
        std::string text;
    };

    bool Present(const SDL_MessageBoxData& data, int& buttonId, std::string& error) override
    {
        ++calls;
        thread = std::this_thread::get_id();
        flags = data.flags;
        window = data.window;
        title = data.title;
        message = data.message;
        colorScheme = data.colorScheme;
        buttons.clear();
        for (int i = 0; i < data.numbuttons; ++i)
            buttons.push_back({data.buttons[i].flags, data.buttons[i].buttonid, data.buttons[i].text});
        if (!succeed)
        {
            error = "presenter refused";
            return false;
        }
        buttonId = press;
        return true;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Button& button : buttons)
            texts.push_back(button.text);
        return texts;
    }

    int press = 0;
    bool succeed = true;
    int calls = 0;
    std::thread::id thread;
    Uint32 flags = 0;
    SDL_Window* window = nullptr;
    std::string title;
    std::string message;
    const SDL_MessageBoxColorScheme* colorScheme = nullptr;
    std::vector<Button> buttons;
};

class AlertHost : public BaseHost<>
{
public:
    void* GetWindowHandle() override { return window; }
    std::shared_ptr<IAlertDialog> CreateAlertDialog() override { return dialog; }
    bool ShowAlertDialog(std::function<void(int32_t)>, const std::string& title, const std::string&, int,
                         const std::string*) override
    {
        shownTitles.push_back(title);
        return handlesAlerts;
    }

    void* window = nullptr;
    std::shared_ptr<IAlertDialog> dialog;
    bool handlesAlerts = false;
    std::vector<std::string> shownTitles;
};

class AlertDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DispatchQueue::Dispatch(); // whatever earlier tests left behind
        SetMessageBoxPresenter(m_presenter);
    }
    void TearDown() override
    {
        DispatchQueue::Dispatch();
        SetMessageBoxPresenter(nullptr);
        SetHost(nullptr);
    }

    // A dialog whose callback records the reported positions.
    std::shared_ptr<IAlertDialog> MakeDialog(const std::map<int, const char*>& buttons)
    {
        std::shared_ptr<IAlertDialog> dialog = Internal::AlertDialogImpl::Create();
        for (const auto& [position, text] : buttons)
            dialog->SetButton(static_cast<AlertButton::Type>(position), text);
        dialog->SetCallback(
            [this](std::shared_ptr<IAlertDialog> self, AlertButton::Type position)
            {
                m_reported.push_back(position);
                m_callbackThread = std::this_thread::get_id();
                m_callbackDialog = self.get();
            });
        return dialog;
    }

    std::shared_ptr<RecordingPresenter> m_presenter = std::make_shared<RecordingPresenter>();
    std::vector<int32_t> m_reported;
    std::thread::id m_callbackThread;
    IAlertDialog* m_callbackDialog = nullptr;
};

// A platform part that records what the base class hands it.
class ProbeDialog final : public BaseAlertDialog
{
public:
    using BaseAlertDialog::InvokeCallback;

    bool DoShow(const char* title, const char* message, const ButtonList& list) override
    {
        shownTitle = title != nullptr ? title : "(null)";
        shownMessage = message != nullptr ? message : "(null)";
        shown.clear();
        for (const ButtonInfo& button : list)
            shown.emplace_back(button.text, button.position);
        return true;
    }
    void DoCancel(AlertButton::Type position) override { cancelled.push_back(position); }

    std::string shownTitle;
    std::string shownMessage;
    std::vector<std::pair<std::string, int32_t>> shown;
    std::vector<int32_t> cancelled;
};
} // namespace

TEST(BaseAlertDialogTest, StoresTextsButtonsAndPositions)
{
    ProbeDialog dialog;
    EXPECT_EQ(dialog.GetTitle(), nullptr);
    EXPECT_EQ(dialog.GetMessage(), nullptr);
    EXPECT_EQ(dialog.GetButtonOrder(), 0);
    EXPECT_EQ(dialog.GetCancelButton(), AlertButton::NONE);
    EXPECT_EQ(dialog.GetButtonCount(), 0);

    dialog.SetTitle("T");
    dialog.SetMessage("");
    EXPECT_STREQ(dialog.GetTitle(), "T");
    EXPECT_STREQ(dialog.GetMessage(), ""); // set, though empty
    dialog.SetTitle(nullptr);
    EXPECT_EQ(dialog.GetTitle(), nullptr);

    dialog.SetButton(AlertButton::SECOND, "B");
    dialog.SetButton(AlertButton::SECOND, "B2");
    EXPECT_EQ(dialog.GetButtonCount(), 1);
    EXPECT_STREQ(dialog.GetButton(AlertButton::SECOND), "B2");
    dialog.SetButton(AlertButton::FIRST, nullptr); // empty stays empty
    EXPECT_EQ(dialog.GetButtonCount(), 1);
    dialog.SetButton(static_cast<AlertButton::Type>(3), "D");
    dialog.SetButton(AlertButton::NONE, "E");
    EXPECT_EQ(dialog.GetButtonCount(), 1);
    EXPECT_EQ(dialog.GetButton(static_cast<AlertButton::Type>(3)), nullptr);
    EXPECT_EQ(dialog.GetButton(AlertButton::FIRST), nullptr);
    dialog.SetButton(AlertButton::SECOND, nullptr);
    EXPECT_EQ(dialog.GetButtonCount(), 0);
    EXPECT_EQ(dialog.GetButton(AlertButton::SECOND), nullptr);

    dialog.SetCancelButton(AlertButton::THIRD);
    dialog.SetCancelButton(static_cast<AlertButton::Type>(5));
    dialog.SetCancelButton(static_cast<AlertButton::Type>(-2));
    EXPECT_EQ(dialog.GetCancelButton(), AlertButton::THIRD);
    dialog.SetCancelButton(AlertButton::NONE);
    EXPECT_EQ(dialog.GetCancelButton(), AlertButton::NONE);
    dialog.SetButtonOrder(-7); // unchecked
    EXPECT_EQ(dialog.GetButtonOrder(), -7);
}

TEST(BaseAlertDialogTest, ShowHandsFilledButtonsInPositionOrder)
{
    ProbeDialog dialog;
    EXPECT_FALSE(dialog.Show()); // no buttons: nothing shown
    EXPECT_TRUE(dialog.shown.empty());

    dialog.SetButton(AlertButton::THIRD, "C");
    dialog.SetButton(AlertButton::FIRST, "A");
    dialog.SetMessage("M");
    EXPECT_TRUE(dialog.Show());
    EXPECT_EQ(dialog.shownTitle, "(null)");
    EXPECT_EQ(dialog.shownMessage, "M");
    EXPECT_EQ(dialog.shown, (std::vector<std::pair<std::string, int32_t>>{{"A", 0}, {"C", 2}}));
}

TEST(BaseAlertDialogTest, CancelUsesAFilledCancelButtonOrTheOnlyButton)
{
    struct Case
    {
        std::vector<int> filled;
        AlertButton::Type cancel;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2}, AlertButton::SECOND, 1}, {{0, 1}, AlertButton::NONE, -1},
        {{1}, AlertButton::NONE, 1},       // the only button
        {{2}, AlertButton::FIRST, 2},      // cancel names an empty position
        {{0, 2}, AlertButton::THIRD, 2},   // filled, though not below the count
        {{0, 2}, AlertButton::SECOND, -1}, // empty and more than one button
        {{}, AlertButton::FIRST, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "cancel " << c.cancel << ", " << c.filled.size() << " buttons");
        ProbeDialog dialog;
        for (int position : c.filled)
            dialog.SetButton(static_cast<AlertButton::Type>(position), "x");
        dialog.SetCancelButton(c.cancel);
        dialog.Cancel();
        EXPECT_EQ(dialog.cancelled, std::vector<int32_t>{c.expected});
    }
}

TEST(BaseAlertDialogTest, InvalidCallbackPositionIsRefused)
{
    auto dialog = std::make_shared<ProbeDialog>();
    dialog->SetSelf(dialog);
    std::vector<int32_t> reported;
    IAlertDialog* seen = nullptr;
    dialog->SetCallback(
        [&](std::shared_ptr<IAlertDialog> self, AlertButton::Type position)
        {
            reported.push_back(position);
            seen = self.get();
        });
    test::ScopedLogCapture log;
    dialog->InvokeCallback(static_cast<AlertButton::Type>(3));
    dialog->InvokeCallback(AlertButton::NONE);
    EXPECT_EQ(log.Count("AlertDialog: Invalid button index."), 2u);
    EXPECT_EQ(log.Find("AlertDialog: Invalid button index.")->letter, 'e'); // error level
    dialog->InvokeCallback(AlertButton::THIRD);
    EXPECT_EQ(reported, std::vector<int32_t>{2});
    EXPECT_EQ(seen, dialog.get());
}

TEST_F(AlertDialogTest, MessageBoxShowsTheButtonsInTheDialogsOrder)
{
    struct Case
    {
        const char* name;
        std::map<int, const char*> buttons;
        int32_t order;
        int press; // index in the shown list
        std::vector<std::string> shown;
        int32_t reported;
    };
    const std::vector<Case> cases = {
        {"gap", {{0, "A"}, {2, "C"}}, 0, 1, {"A", "C"}, 2},
        {"reversed", {{0, "A"}, {1, "B"}, {2, "C"}}, 2, 0, {"C", "B", "A"}, 2},
        {"reversed last", {{0, "A"}, {1, "B"}, {2, "C"}}, 2, 2, {"C", "B", "A"}, 0},
        {"order 1", {{0, "A"}, {1, "B"}, {2, "C"}}, 1, 1, {"A", "B", "C"}, 1},
        {"single", {{1, "Ok"}}, 0, 0, {"Ok"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_reported.clear();
        std::shared_ptr<IAlertDialog> dialog = MakeDialog(c.buttons);
        dialog->SetTitle("Title");
        dialog->SetMessage("Message");
        dialog->SetButtonOrder(c.order);
        m_presenter->press = c.press;
        ASSERT_TRUE(dialog->Show());
        DispatchQueue::Dispatch();

        EXPECT_EQ(m_presenter->Texts(), c.shown);
        ASSERT_EQ(m_presenter->buttons.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i)
        {
            // Ids are list indices; only the last button is the default.
            EXPECT_EQ(m_presenter->buttons[i].id, static_cast<int>(i));
            const Uint32 expectedFlags =
                i + 1 == c.shown.size() ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
            EXPECT_EQ(m_presenter->buttons[i].flags, expectedFlags) << i;
        }
        EXPECT_EQ(m_presenter->flags, static_cast<Uint32>(SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT));
        EXPECT_EQ(m_presenter->title, "Title");
        EXPECT_EQ(m_presenter->message, "Message");
        EXPECT_EQ(m_presenter->colorScheme, nullptr);
        EXPECT_EQ(m_reported, std::vector<int32_t>{c.reported});
        EXPECT_EQ(m_callbackDialog, dialog.get());
    }
}

TEST_F(AlertDialogTest, NoButtonsShowsNothing)
{
    std::shared_ptr<IAlertDialog> dialog = MakeDialog({});
    EXPECT_FALSE(dialog->Show());
    DispatchQueue::Dispatch();
    EXPECT_EQ(m_presenter->calls, 0);
}

TEST_F(AlertDialogTest, UnsetTextsAreShownEmptyAndTheHostWindowOwnsTheBox)
{
    int windowStandIn = 0;
    AlertHost host;
    host.window = &windowStandIn;
    SetHost(&host);
    std::shared_ptr<IAlertDialog> dialog = MakeDialog({{0, "Ok"}});
    ASSERT_TRUE(dialog->Show());
    DispatchQueue::Dispatch();
    EXPECT_EQ(m_presenter->title, "");
    EXPECT_EQ(m_presenter->message, "");
    EXPECT_EQ(static_cast<void*>(m_presenter->window), &windowStandIn);
}

TEST_F(AlertDialogTest, ShownOnTheDispatchingThreadOnly)
{
    std::shared_ptr<IAlertDialog> dialog = MakeDialog({{0, "A"}, {1, "B"}});
    m_presenter->press = 1;
    bool shown = false;
    std::thread worker([&] { shown = dialog->Show(); });
    worker.join();
    dialog.reset(); // the creator lets go at once: the pending box keeps it alive
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_presenter->calls, 0);
    EXPECT_TRUE(m_reported.empty());

    DispatchQueue::Dispatch();
    EXPECT_EQ(m_presenter->calls, 1);
    EXPECT_EQ(m_presenter->thread, std::this_thread::get_id());
    EXPECT_EQ(m_reported, std::vector<int32_t>{1});
    EXPECT_EQ(m_callbackThread, std::this_thread::get_id());
    EXPECT_NE(m_callbackDialog, nullptr);
}

TEST_F(AlertDialogTest, ShowingTwiceShowsTwice)
{
    std::shared_ptr<IAlertDialog> dialog = MakeDialog({{0, "A"}});
    EXPECT_TRUE(dialog->Show());
    EXPECT_TRUE(dialog->Show());
    DispatchQueue::Dispatch();
    EXPECT_EQ(m_presenter->calls, 2);
    EXPECT_EQ(m_reported, (std::vector<int32_t>{0, 0}));
}

TEST_F(AlertDialogTest, ABoxWithoutAPressedButtonReportsNothing)
{
    struct Case
    {
        const char* name;
        bool succeed;
        int press;
        const char* error; // nullptr: no error line
    };
    const std::vector<Case> cases = {
        {"closed", true, -1, nullptr},
        {"unknown id", true, 2, nullptr},
        {"not shown", false, 0, "AlertDialog: The message box could not be shown: presenter refused"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_reported.clear();
        m_presenter->succeed = c.succeed;
        m_presenter->press = c.press;
        std::shared_ptr<IAlertDialog> dialog = MakeDialog({{0, "A"}, {1, "B"}});
        test::ScopedLogCapture log;
        ASSERT_TRUE(dialog->Show());
        DispatchQueue::Dispatch();
        EXPECT_EQ(log.Count(kNotShownAssertion), 1u);
        if (c.error != nullptr)
        {
            EXPECT_EQ(log.Count(c.error), 1u);
        }
        EXPECT_TRUE(m_reported.empty());
    }
}

// The error box: the error icon, one OK button, no owner window; when no box
// can be shown the text goes to standard error instead.
TEST_F(AlertDialogTest, ErrorMessageIsAnErrorBoxOrElseStandardError)
{
    for (const bool shown : {true, false})
    {
        SCOPED_TRACE(shown);
        m_presenter->succeed = shown;
        ::testing::internal::CaptureStderr();
        Util::ShowErrorMessage("Disk full", "Save failed");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), shown ? "" : "Save failed: Disk full\n");
        EXPECT_EQ(m_presenter->flags & SDL_MESSAGEBOX_ERROR, Uint32{SDL_MESSAGEBOX_ERROR});
        EXPECT_EQ(m_presenter->window, nullptr);
        EXPECT_EQ(m_presenter->title, "Save failed");
        EXPECT_EQ(m_presenter->message, "Disk full");
        EXPECT_EQ(m_presenter->Texts(), std::vector<std::string>{"OK"});
    }
}

TEST_F(AlertDialogTest, WithoutADisplayTheSdlBoxFailsAndIsLogged)
{
    test::ScopedEnv display("DISPLAY", nullptr);
    test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);

    Internal::SdlMessageBoxPresenter sdl;
    SDL_MessageBoxData data{};
    int buttonId = 5;
    std::string error;
    EXPECT_FALSE(sdl.Present(data, buttonId, error));
    EXPECT_EQ(buttonId, -1);
    EXPECT_EQ(error, "no display");

    SetMessageBoxPresenter(nullptr); // the kernel's default
    std::shared_ptr<IAlertDialog> dialog = MakeDialog({{0, "Ok"}});
    test::ScopedLogCapture log;
    ASSERT_TRUE(dialog->Show());
    DispatchQueue::Dispatch();
    EXPECT_EQ(log.Count("AlertDialog: The message box could not be shown: no display"), 1u);
    EXPECT_EQ(log.Count(kNotShownAssertion), 1u);
    EXPECT_TRUE(m_reported.empty());
}

TEST_F(AlertDialogTest, ShowAlertAsksTheHostFirst)
{
    const std::string buttons[] = {"Yes", "No", "Maybe", "Never"};
    EXPECT_FALSE(Util::ShowAlert(nullptr, "T", "M", 2, buttons)); // no host

    AlertHost host;
    SetHost(&host);
    host.handlesAlerts = true;
    EXPECT_TRUE(Util::ShowAlert(nullptr, "Hosted", "M", 2, buttons));
    DispatchQueue::Dispatch();
    EXPECT_EQ(host.shownTitles, std::vector<std::string>{"Hosted"});
    EXPECT_EQ(m_presenter->calls, 0);

    // The host declines and supplies a dialog of its own.
    host.handlesAlerts = false;
    auto probe = std::make_shared<ProbeDialog>();
    probe->SetSelf(probe);
    host.dialog = probe;
    std::vector<int32_t> pressed;
    EXPECT_TRUE(Util::ShowAlert([&](int32_t position) { pressed.push_back(position); }, "", "M", 4, buttons));
    EXPECT_EQ(probe->GetTitle(), nullptr); // an empty title is left unset
    EXPECT_STREQ(probe->GetMessage(), "M");
    EXPECT_EQ(probe->GetButtonOrder(), 1);
    EXPECT_EQ(probe->shown,
              (std::vector<std::pair<std::string, int32_t>>{{"Yes", 0}, {"No", 1}, {"Maybe", 2}}));
    probe->InvokeCallback(AlertButton::THIRD);
    EXPECT_EQ(pressed, std::vector<int32_t>{2});

    // No button texts for a positive count is refused.
    test::ScopedLogCapture log;
    EXPECT_FALSE(Util::ShowAlert(nullptr, "T", "M", 2, nullptr));
    EXPECT_EQ(log.Count("AlertDialog: 2 buttons without texts."), 1u);
}

TEST_F(AlertDialogTest, ShowAlertFallsBackToTheKernelsBox)
{
    AlertHost host;
    SetHost(&host);
    m_presenter->press = 1;
    const std::string buttons[] = {"Retry", "Quit"};
    std::vector<int32_t> pressed;
    EXPECT_TRUE(
        Util::ShowAlert([&](int32_t position) { pressed.push_back(position); }, "T", "M", 2, buttons));
    DispatchQueue::Dispatch();
    EXPECT_EQ(m_presenter->Texts(), (std::vector<std::string>{"Retry", "Quit"}));
    EXPECT_EQ(pressed, std::vector<int32_t>{1});

    // The short form: one button, no callback.
    m_presenter->press = 0;
    EXPECT_TRUE(Util::ShowAlert("Error during load of custom RTTI types", "details", "Ok"));
    DispatchQueue::Dispatch();
    EXPECT_EQ(m_presenter->Texts(), std::vector<std::string>{"Ok"});
    EXPECT_EQ(m_presenter->title, "Error during load of custom RTTI types");
}
