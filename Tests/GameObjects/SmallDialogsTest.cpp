// Questions and notices, the keys, the answer-button swap, the dialog
// actions, the in-game menu, the unlock notices and the content choice.

#include "Actions/DialogActions.h"
#include "DialogFixture.h"
#include "GameObjects/InGameMenuDialog.h"
#include "GameObjects/QuestionDialogs.h"
#include "LogCapture.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "Widgets/Label.h"
#include "XMLParser/IXMLNode.h"
#include "XMLParser/XMLFactories.h"

#include <algorithm>

namespace ox::test
{
namespace
{
using Journal = std::vector<std::string>;

class SmallDialogsTest : public DialogFixture
{
protected:
    // A dialog of class T at (300, 200), 400 by 300, at home and hidden,
    // with an OK button at (10, 250) and a Cancel button at (290, 250)
    // when asked.
    template <class T> std::shared_ptr<T> Dialog(const std::string& name, bool withButtons = true)
    {
        auto dialog = InDialogs<T>(name);
        dialog->SetPosition(vec2{300.0f, 200.0f});
        dialog->SetWidth(400.0f);
        dialog->SetHeight(300.0f);
        dialog->Hide();
        if (withButtons)
        {
            Refer(*dialog, "", "OK Widget", ButtonIn(dialog, name + "_ok", 10.0f, 250.0f));
            if (dialog->GetTypeInfoRaw()->FindMemberByName("", "Cancel Widget"))
                Refer(*dialog, "", "Cancel Widget", ButtonIn(dialog, name + "_cancel", 290.0f, 250.0f));
        }
        return dialog;
    }
    void Load(CHierarchyObject& object) { object.OnLoad(); }
    std::shared_ptr<CHierarchyObject> Child(const std::shared_ptr<CHierarchyObject>& dialog,
                                            const std::string& name)
    {
        return dialog->FindChild(name);
    }
    bool Heard(const std::string& entry)
    {
        return std::find(DialogJournal().begin(), DialogJournal().end(), entry) != DialogJournal().end();
    }
    template <class T> std::shared_ptr<T> Action(const std::string& name)
    {
        return std::dynamic_pointer_cast<T>(m_Map->CreateObject(name, T::GetStaticTypeInfoRaw(), nullptr));
    }
};

TEST_F(SmallDialogsTest, InfoOkPlaysTheSoundClosesAndThenReports)
{
    auto info = Dialog<CInfoDialog>("info");
    ASSERT_TRUE(info->SetPropertyText("", "Widget Click Sound", "Button_Click"));
    Load(*info);
    Listen(*info);
    info->ConnectTriggerTo("OnInfoOK", m_Probe, "HeardOther");
    info->ShowDialog(m_Map, 0.0f);
    DialogJournal().clear();
    ClickOn(Child(info, "info_ok"));
    EXPECT_EQ(m_Sounds, (std::vector<std::string>{"Button_Click"}));
    EXPECT_EQ(DialogJournal(), (Journal{"trigger OnDialogHide", "trigger OnAccept", "heard info"}));
    Run(0.2f);
    EXPECT_EQ(OpenCount(), 0u);
}

TEST_F(SmallDialogsTest, EnterAndEscapeThroughTheProjectsKeys)
{
    auto info = Dialog<CInfoDialog>("info");
    Load(*info);
    Listen(*info);
    info->ConnectTriggerTo("OnInfoOK", m_Probe, "HeardOther");
    info->ShowDialog(m_Map, 0.0f);
    m_Project->HandleKeyInput(kEnterKey, 0, false);
    EXPECT_TRUE(Heard("trigger OnAccept"));
    EXPECT_FALSE(Heard("heard info")) << "Enter is no click on OK";

    auto question = Dialog<CQuestionDialog>("question");
    ASSERT_TRUE(question->SetPropertyText("", "Widget Click Sound", "Button_Click"));
    Load(*question);
    Listen(*question);
    Run(0.2f);
    DialogJournal().clear();
    question->ShowDialog(m_Map, 0.0f);
    m_Project->HandleKeyInput(kEnterKey, 0, false);
    EXPECT_EQ(m_Sounds, (std::vector<std::string>{"Button_Click"})) << "the OK handler runs";
    EXPECT_TRUE(Heard("trigger OnAccept"));
    Run(0.2f);

    DialogJournal().clear();
    question->ShowDialog(m_Map, 0.0f);
    m_Project->HandleKeyInput(kEscapeKey, 0, false);
    EXPECT_TRUE(Heard("trigger OnCancel"));
}

TEST_F(SmallDialogsTest, AnswerButtonsSwapOnceOnPlatformsThatWantIt)
{
    DialogServices().m_PlatformCode = [] { return 3; };
    auto question = Dialog<CQuestionDialog>("question");
    ASSERT_TRUE(question->SetPropertyText("", "Allow Reversed Buttons", "1"));
    auto ok = std::dynamic_pointer_cast<CWidget>(Child(question, "question_ok"));
    question->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(ok->GetPosition(), (vec2{290.0f, 250.0f}));
    question->HideDialog(true, 0.0f);
    question->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(ok->GetPosition(), (vec2{290.0f, 250.0f})) << "not swapped back";
    question->HideDialog(true, 0.0f);

    // The mark is saved: a reloaded dialog does not swap again.
    auto node = CreateXMLNode();
    node->SetName("SCHEMA");
    ASSERT_TRUE(question->Save(*node, nullptr));
    auto reloaded = Dialog<CQuestionDialog>("reloaded");
    ASSERT_TRUE(reloaded->Load(*node, SLoadContext{}));
    Refer(*reloaded, "", "OK Widget", Child(reloaded, "reloaded_ok"));
    Refer(*reloaded, "", "Cancel Widget", Child(reloaded, "reloaded_cancel"));
    reloaded->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(std::dynamic_pointer_cast<CWidget>(Child(reloaded, "reloaded_ok"))->GetPosition(),
              (vec2{10.0f, 250.0f}));
    reloaded->HideDialog(true, 0.0f);

    // Buttons under different parents stay where they are.
    auto split = Dialog<CQuestionDialog>("split", false);
    ASSERT_TRUE(split->SetPropertyText("", "Allow Reversed Buttons", "1"));
    auto box = ButtonIn(split, "box", 0.0f, 0.0f);
    Refer(*split, "", "OK Widget", ButtonIn(split, "split_ok", 10.0f, 250.0f));
    Refer(*split, "", "Cancel Widget", ButtonIn(box, "split_cancel", 290.0f, 250.0f));
    ScopedLogCapture log;
    split->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(log.Count("OK and Cancel buttons have different parents! " + split->GetNameAbsolute()), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<CWidget>(Child(split, "split_ok"))->GetPosition(),
              (vec2{10.0f, 250.0f}));

    // Linux presets never swap.
    DialogServices().m_PlatformCode = [] { return 8; };
    auto linux = Dialog<CQuestionDialog>("linux");
    ASSERT_TRUE(linux->SetPropertyText("", "Allow Reversed Buttons", "1"));
    linux->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(std::dynamic_pointer_cast<CWidget>(Child(linux, "linux_ok"))->GetPosition(),
              (vec2{10.0f, 250.0f}));
}

TEST_F(SmallDialogsTest, ShowAndHideActions)
{
    auto dialog = Dialog<CDialog>("target", false);
    auto show = Action<CShowDialogAction>("show");
    Refer(*show, "", "Dialog", dialog);
    EXPECT_TRUE(show->FireAction());
    EXPECT_EQ(OpenCount(), 1u);
    {
        ScopedLogCapture log;
        EXPECT_TRUE(show->FireAction()) << "already shown";
        EXPECT_EQ(log.Count("Dialog already shown: target"), 1u);
    }

    // Cancelling a lower dialog cancels those above it.
    auto upper = Dialog<CDialog>("upper", false);
    Listen(*upper);
    Listen(*dialog);
    upper->ShowDialog(m_Map, 0.0f);
    auto hide = Action<CHideDialogAction>("hide");
    Refer(*hide, "", "Dialog", dialog);
    ASSERT_TRUE(hide->SetPropertyText("", "Is Cancel", "1"));
    EXPECT_TRUE(hide->FireAction());
    EXPECT_EQ(std::count(DialogJournal().begin(), DialogJournal().end(), "trigger OnCancel"), 2);
    EXPECT_FALSE(Heard("trigger OnAccept"));
    Run(0.2f);
    EXPECT_EQ(OpenCount(), 0u);

    // A dangling reference fires nothing.
    auto gone = Dialog<CDialog>("gone", false);
    auto dangling = Action<CShowDialogAction>("dangling");
    Refer(*dangling, "", "Dialog", gone);
    m_Dialogs->RemoveObject(gone);
    gone.reset();
    EXPECT_FALSE(dangling->FireAction());
    EXPECT_FALSE(Action<CHideDialogAction>("empty")->FireAction());
}

TEST_F(SmallDialogsTest, CustomInfoTakesTheActionsTextsAndItsCancelOnlyReports)
{
    auto custom = Dialog<CCustomInfoDialog>("custom");
    auto title = InDialogs<CLabel>("title", custom);
    auto info = InDialogs<CLabel>("text", custom);
    Refer(*custom, "", "Title Label", title);
    Refer(*custom, "", "Info Label", info);
    Load(*custom);
    title->SetCaption("Old title");
    auto action = Action<CShowCustomInfoDialogAction>("tell");
    Refer(*action, "", "Dialog", custom);
    ASSERT_TRUE(action->SetPropertyText("", "Info", "News"));
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(title->GetCaption(), "Old title") << "an empty title keeps the old one";
    EXPECT_EQ(info->GetCaption(), "News");

    Listen(*custom);
    custom->ConnectTriggerTo("OnInfoCancel", m_Probe, "HeardOther");
    Run(0.2f);
    ClickOn(Child(custom, "custom_cancel"));
    EXPECT_TRUE(Heard("heard custom"));
    EXPECT_EQ(OpenCount(), 1u) << "stays open";
}

TEST_F(SmallDialogsTest, InGameMenuClosesOnceAfterACancelledAndAnAcceptedQuestion)
{
    auto menu = Dialog<CInGameMenuDialog>("menu", false);
    auto quit = ButtonIn(menu, "quit", 10.0f, 10.0f);
    ASSERT_TRUE(menu->SetPropertyText("", "Back To Menu Widget Widget", GuidToString(quit->GetGUID())));
    Load(*menu);
    auto question = Dialog<CQuestionBackToMenuDialog>("back");
    question->SetPosition(vec2{0.0f, 0.0f});
    Load(*question);
    Listen(*menu);
    menu->ShowDialog(m_Map, 0.0f);

    ClickOn(quit);
    ASSERT_EQ(OpenCount(), 2u);
    Run(0.2f);
    ClickOn(Child(question, "back_cancel"));
    Run(0.2f);
    EXPECT_EQ(OpenCount(), 1u) << "the menu stays";
    ClickOn(quit);
    ASSERT_EQ(OpenCount(), 2u);
    Run(0.2f);
    ClickOn(Child(question, "back_ok"));
    Run(0.2f);
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(std::count(DialogJournal().begin(), DialogJournal().end(), "trigger OnAccept"), 1);
    EXPECT_EQ(std::count(DialogJournal().begin(), DialogJournal().end(), "trigger OnDialogHide"), 1);

    // A missing child dialog is named.
    ScopedLogCapture log;
    menu->OnHelpClick();
    EXPECT_EQ(log.Count("Failed to find dialog: CHelpDialog!"), 1u);
}

TEST_F(SmallDialogsTest, InGameMenuContinueWidgetsEachCloseItAndPlayTheHoverSound)
{
    auto menu = Dialog<CInGameMenuDialog>("menu", false);
    ASSERT_TRUE(menu->SetPropertyText("", "Widget Over Sound", "Button_Over"));
    ASSERT_TRUE(menu->SetPropertyText("", "Widget Click Sound", "Button_Click"));
    auto first = ButtonIn(menu, "resume", 10.0f, 10.0f);
    auto second = ButtonIn(menu, "resume_caption", 10.0f, 100.0f);
    ASSERT_TRUE(menu->SetPropertyText(
        "", "Continue Widget", GuidToString(first->GetGUID()) + "|" + GuidToString(second->GetGUID())));
    Load(*menu);
    Listen(*menu);
    for (const auto& widget : {first, second})
    {
        menu->ShowDialog(m_Map, 0.0f);
        m_Sounds.clear();
        DialogJournal().clear();
        const auto corners = widget->GetWorldCorners();
        MouseMove(vec2{(corners[0].x + corners[3].x) / 2.0f, (corners[0].y + corners[3].y) / 2.0f});
        Frame();
        EXPECT_EQ(m_Sounds, (std::vector<std::string>{"Button_Over"})) << widget->GetName();
        ClickOn(widget);
        EXPECT_TRUE(Heard("trigger OnAccept")) << widget->GetName();
        Run(0.2f);
        EXPECT_EQ(OpenCount(), 0u) << widget->GetName();
    }
}

TEST_F(SmallDialogsTest, UnlockNoticeMarksTheProfileAndAsksForItsScreenOnceHidden)
{
    CProfileManager::CreateInstance();
    auto manager = CProfileManager::GetInstance();
    ASSERT_TRUE(manager);
    std::shared_ptr<CProfile> profile = manager->CreateProfile("player", false);
    ASSERT_TRUE(profile);
    const int32_t saves = manager->GetSaveCount();

    auto notice = Dialog<CBonusChapterUnlockedDialog>("bonus");
    Load(*notice);
    notice->ShowDialog(m_Map, 0.0f);
    EXPECT_TRUE(profile->WasCEContentNotifyShown());
    EXPECT_FALSE(profile->WasExtrasNotifyShown());
    EXPECT_EQ(manager->GetSaveCount(), saves + 1);
    {
        ScopedLogCapture log;
        notice->OnCancelClick();
        Run(0.2f);
        EXPECT_TRUE(log.Entries().empty() || log.Count("BonusChapterUnlockedDialog can't find "
                                                       "CutsceneWorkingThread! Aborting...") == 0u);
    }
    EXPECT_TRUE(profile->WasCEContentNotifyShown()) << "whatever the answer";

    notice->ShowDialog(m_Map, 0.0f);
    ScopedLogCapture log;
    notice->OnOKClick();
    EXPECT_EQ(log.Count("BonusChapterUnlockedDialog can't find CutsceneWorkingThread! Aborting..."), 0u)
        << "only once hidden";
    Run(0.2f);
    EXPECT_EQ(log.Count("BonusChapterUnlockedDialog can't find CutsceneWorkingThread! Aborting..."), 1u);

    auto extras = Dialog<CExtrasUnlockedDialog>("extras");
    extras->ShowDialog(m_Map, 0.0f);
    EXPECT_TRUE(profile->WasExtrasNotifyShown());
    EXPECT_EQ(manager->GetSaveCount(), saves + 3);
    ScopedLogCapture extrasLog;
    extras->OnOKClick();
    Run(0.2f);
    const auto entries = extrasLog.Entries();
    const auto missing =
        std::find_if(entries.begin(), entries.end(),
                     [](const LogEntry& entry) {
                         return entry.message ==
                                "BonusChapterUnlockedDialog can't find CutsceneWorkingThread! Aborting...";
                     });
    ASSERT_NE(missing, entries.end());
    EXPECT_EQ(missing->function, "ox::CExtrasUnlockedDialog::Hide") << "named after its own function";
}

TEST_F(SmallDialogsTest, ContentChoiceReportsThenClosesAccepted)
{
    auto choice = Dialog<CPlayGameContentDialog>("choice", false);
    ASSERT_TRUE(choice->SetPropertyText("", "Widget Click Sound", "Button_Click"));
    Refer(*choice, "", "SE Widget", ButtonIn(choice, "se", 10.0f, 10.0f));
    Refer(*choice, "", "CE Widget", ButtonIn(choice, "ce", 200.0f, 10.0f));
    Load(*choice);
    Listen(*choice);
    choice->ConnectTriggerTo("OnSEClick", m_Probe, "HeardOther");
    choice->ConnectTriggerTo("OnCEClick", m_Probe, "HeardAccept");
    choice->ShowDialog(m_Map, 0.0f);
    DialogJournal().clear();
    ClickOn(Child(choice, "se"));
    EXPECT_EQ(m_Sounds, (std::vector<std::string>{"Button_Click"}));
    EXPECT_EQ(DialogJournal(), (Journal{"heard choice", "trigger OnDialogHide", "trigger OnAccept"}));
    EXPECT_TRUE(choice->IsAnimating()) << "closing with a fade";
}

TEST_F(SmallDialogsTest, ContentChoiceInEditModeKeepsItsReferences)
{
    auto editing = m_Core->CreateHierarchy("editing", true);
    auto choice = std::dynamic_pointer_cast<CPlayGameContentDialog>(
        editing->CreateObject("choice", CPlayGameContentDialog::GetStaticTypeInfoRaw(), nullptr));
    auto se = editing->CreateObject("se", CButton::GetStaticTypeInfoRaw(), choice);
    Refer(*choice, "", "SE Widget", se);
    Load(*choice);
    std::string text;
    ASSERT_TRUE(choice->GetPropertyText("", "SE Widget", text));
    EXPECT_EQ(text, GuidToString(se->GetGUID()));
    editing->Finalize(1);
}

TEST_F(SmallDialogsTest, PlayingModeAnswersLikeAQuestion)
{
    auto mode = Dialog<CPlayingModeDialog>("mode");
    Load(*mode);
    Listen(*mode);
    mode->ShowDialog(m_Map, 0.0f);
    ClickOn(Child(mode, "mode_cancel"));
    EXPECT_TRUE(Heard("trigger OnCancel"));
    Run(0.2f);
    mode->ShowDialog(m_Map, 0.0f);
    ClickOn(Child(mode, "mode_ok"));
    EXPECT_TRUE(Heard("trigger OnAccept"));
}
} // namespace
} // namespace ox::test
