// The profile box, the create-profile dialog, the delete question, the
// corrupted-profiles notice and the start-up profile check, over the
// in-memory profile manager.

#include "GameObjects/ProfileDialogs.h"
#include "Actions/CheckProfilesAction.h"
#include "DialogFixture.h"
#include "Effects/ParticleEffect2D.h"
#include "GameObjects/QuestionDialogs.h"
#include "LogCapture.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "Widgets/EditBox.h"
#include "Widgets/Label.h"

#include <algorithm>

namespace ox::test
{
namespace
{
class ProfileDialogsTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Manager = CProfileManager::GetInstance();
        ASSERT_TRUE(m_Manager);
        m_Manager->SetMaxProfilesCount(6);
        DialogServices().m_ReportEvent = [this](const char* name, const char* value)
        { m_Reports.push_back(std::string(name) + "|" + value); };
        SetDictionary({{"PLAYER_KEY", "Player"},
                       {"HERO_KEY", "Hero"},
                       {"CORRUPTED_PROFILE_NAME", "Damaged"},
                       {"Ann", "Translated"},
                       {"DELETE_Q", "Delete $(PLAYER_NAME) for good?"}});
        for (const char* name : {"CInfoListFullDialog", "CInfoNoProfileSelectedDialog",
                                 "CInfoBadProfileNameDialog", "CInfoNoSoundCardDialog"})
            Hidden(InDialogs<CDialog>(name, nullptr, name));
    }

    // A hidden dialog of the class, 400 by 300 at (300, 200).
    template <class T> std::shared_ptr<T> Hidden(const std::shared_ptr<T>& dialog)
    {
        dialog->SetPosition(vec2{300.0f, 200.0f});
        dialog->SetWidth(400.0f);
        dialog->SetHeight(300.0f);
        dialog->Hide();
        return dialog;
    }
    template <class T>
    std::shared_ptr<T> InDialogs(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                 const char* className)
    {
        return std::dynamic_pointer_cast<T>(m_Dialogs->CreateObject(
            name, FindClassByName(className, false).get(), parent ? parent : m_Dialogs->GetRoot()));
    }

    // The profile box with four labels 200 by 30 down from (20, 20), a
    // marker panel, the three buttons and the hover effect.
    std::shared_ptr<CProfileDialog> MakeBox()
    {
        auto box = Hidden(DialogFixture::InDialogs<CProfileDialog>("box"));
        std::string list;
        for (int index = 0; index < 4; ++index)
        {
            auto label = DialogFixture::InDialogs<CLabel>("slot" + std::to_string(index), box);
            label->SetPosition(vec2{20.0f, 20.0f + 40.0f * static_cast<float>(index)});
            label->SetWidth(200.0f);
            label->SetHeight(30.0f);
            m_Labels.push_back(label);
            list = ListText(list, label);
        }
        EXPECT_TRUE(box->SetPropertyText("", "Profile Labels", list));
        m_Active = DialogFixture::InDialogs<CLabel>("active", box);
        Refer(*box, "", "Label with active profile name", m_Active);
        m_Marker = DialogFixture::InDialogs<CPanel>("marker", box);
        Refer(*box, "", "Selected Panel", m_Marker);
        Refer(*box, "", "New Profile Button", ButtonIn(box, "new", 250.0f, 20.0f));
        Refer(*box, "", "Delete Profile Button", ButtonIn(box, "delete", 250.0f, 80.0f));
        Refer(*box, "", "Select Profile Button", ButtonIn(box, "select", 250.0f, 140.0f));
        m_Effect = DialogFixture::InDialogs<CParticleEffect2D>("effect", box);
        Refer(*box, "", "Over Effect", m_Effect);
        EXPECT_TRUE(box->SetPropertyText("", "Profile Over Sound", "Over"));
        EXPECT_TRUE(box->SetPropertyText("", "Profile Click Sound", "Pick"));
        box->OnLoad();
        return box;
    }
    static std::string ListText(const std::string& list, const std::shared_ptr<CHierarchyObject>& object)
    {
        return list.empty() ? GuidToString(object->GetGUID()) : list + "|" + GuidToString(object->GetGUID());
    }

    // The create dialog with its edit box, OK and Cancel.
    std::shared_ptr<CCreateNewProfileDialog> MakeCreate(const char* defaultKey = "PLAYER_KEY")
    {
        auto create = Hidden(DialogFixture::InDialogs<CCreateNewProfileDialog>("create"));
        m_Edit = DialogFixture::InDialogs<CEditBox>("edit", create);
        m_Edit->SetPosition(vec2{20.0f, 20.0f});
        m_Edit->SetWidth(300.0f);
        m_Edit->SetHeight(30.0f);
        m_Edit->SetFontName(kTestFont);
        Refer(*create, "", "Edit Box", m_Edit);
        Refer(*create, "", "OK Widget", ButtonIn(create, "create_ok", 10.0f, 250.0f));
        m_Cancel = ButtonIn(create, "create_cancel", 290.0f, 250.0f);
        Refer(*create, "", "Cancel Widget", m_Cancel);
        EXPECT_TRUE(create->SetPropertyText("", "Default Player Name", defaultKey));
        EXPECT_TRUE(create->SetPropertyText("", "Inactive Cancel Color", "0.5:0.5:0.5:1"));
        create->OnLoad();
        return create;
    }

    void AddProfiles(std::initializer_list<const char*> names)
    {
        // The manager puts a new profile first: add in reverse for list order.
        std::vector<const char*> ordered(names);
        for (auto name = ordered.rbegin(); name != ordered.rend(); ++name)
            ASSERT_TRUE(m_Manager->CreateNewProfile(*name, false)) << *name;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t index = 0; index < m_Manager->GetProfileCount(); ++index)
            names.push_back(m_Manager->GetProfile(index)->GetName());
        return names;
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const auto& label : m_Labels)
            texts.push_back(label->GetDisplayText());
        return texts;
    }
    std::string TopClass()
    {
        auto top = m_ProjectHierarchy->GetTopDialog();
        return top ? top->GetTypeInfoRaw()->GetName() : std::string();
    }
    static SEventCallInfo From(const std::shared_ptr<CHierarchyObject>& sender)
    {
        SEventCallInfo info;
        info.m_Sender = sender;
        return info;
    }

    std::shared_ptr<CProfileManager> m_Manager;
    std::vector<std::string> m_Reports;
    std::vector<std::shared_ptr<CLabel>> m_Labels;
    std::shared_ptr<CLabel> m_Active;
    std::shared_ptr<CPanel> m_Marker;
    std::shared_ptr<CParticleEffect2D> m_Effect;
    std::shared_ptr<CEditBox> m_Edit;
    std::shared_ptr<CButton> m_Cancel;
};

TEST_F(ProfileDialogsTest, ManagerNamesRulesAndActiveIndex)
{
    EXPECT_EQ(CProfileManager().GetMaxProfilesCount(), 10);
    AddProfiles({"Ann", "Bob"});
    EXPECT_EQ(m_Manager->FindProfileByName("bOB"), m_Manager->GetProfile(1));
    EXPECT_FALSE(m_Manager->GetProfile(2));
    for (const char* bad : {"", " \t\n ", "__default", "ANN"})
        EXPECT_FALSE(m_Manager->IsProfileNameValid(bad)) << '"' << bad << '"';
    EXPECT_TRUE(m_Manager->IsProfileNameValid("__Default"));
    EXPECT_TRUE(m_Manager->IsProfileNameValid("\r"));

    // The first listed profile became active; deleting it activates the last
    // uncorrupted one.
    m_Manager->SetActiveProfile(m_Manager->GetProfile(0));
    AddProfiles({"Cid"});
    m_Manager->GetProfile(2)->SetCorrupted(true);
    EXPECT_EQ(m_Manager->GetActiveProfileIndex(), 1);
    const int32_t saves = m_Manager->GetSaveCount();
    EXPECT_TRUE(m_Manager->DeleteProfile(m_Manager->GetProfile(1)));
    EXPECT_EQ(m_Manager->GetSaveCount(), saves + 1);
    EXPECT_EQ(m_Manager->GetActiveProfile()->GetName(), "Cid");
    EXPECT_FALSE(m_Manager->DeleteProfile(m_Manager->GetProfile(5)));

    // A corrupted profile is never made active: the temporary one is.
    m_Manager->CreateDefaultProfile();
    m_Manager->SetActiveProfile(m_Manager->GetProfile(1));
    ASSERT_TRUE(m_Manager->GetActiveProfile());
    EXPECT_TRUE(m_Manager->GetActiveProfile()->IsTemporary());
    EXPECT_EQ(m_Manager->GetActiveProfileIndex(), -1);
}

TEST_F(ProfileDialogsTest, LabelsShowNamesUpToTheCapacity)
{
    ScopedLogCapture log;
    auto box = MakeBox();
    EXPECT_EQ(box->GetProfileSlotCount(), 4) << "4 labels, a maximum of 6";
    // A name equal to a dictionary key is shown as it is.
    AddProfiles({"Ann", "$(PLAYER_KEY)", "Cid"});
    box->UpdateProfilesFromManager();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ann", "$(PLAYER_KEY)", "Cid", ""}));
    EXPECT_EQ(box->GetShownProfileCount(), 3);

    AddProfiles({"Dee", "Eve"});
    box->UpdateProfilesFromManager();
    EXPECT_EQ(log.Count("To many profiles! Skipping!"), 1u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ann", "$(PLAYER_KEY)", "Cid", ""})) << "unchanged";

    m_Manager->SetMaxProfilesCount(2);
    EXPECT_EQ(box->GetProfileSlotCount(), 2);
}

TEST_F(ProfileDialogsTest, FirstClickSelectsSecondActivatesReportsAndCloses)
{
    AddProfiles({"Ann", "Bob"});
    m_Manager->SetActiveProfile(m_Manager->GetProfile(0));
    auto box = MakeBox();
    box->CheckProfiles(m_Dialogs, false);
    box->ShowDialog(m_Map, 0.0f);
    Run(0.2f);
    ASSERT_EQ(TopClass(), "CProfileDialog");
    EXPECT_EQ(m_Manager->GetActiveProfileIndex(), 0);
    EXPECT_EQ(m_Active->GetDisplayText(), "Ann");
    m_Reports.clear();
    m_Sounds.clear();

    ClickOn(m_Labels[3]);
    EXPECT_EQ(box->GetSelectedIndex(), 0) << "an empty slot does not react";
    EXPECT_TRUE(m_Sounds.empty());

    ClickOn(m_Labels[1]);
    EXPECT_EQ(box->GetSelectedIndex(), 1);
    EXPECT_EQ(m_Marker->GetPositionAbsolute(), m_Labels[1]->GetPositionAbsolute());
    EXPECT_TRUE(m_Marker->IsVisible());
    EXPECT_EQ(m_Manager->GetActiveProfileIndex(), 0) << "only selected";
    EXPECT_EQ(m_Sounds.back(), "Pick");

    ClickOn(m_Labels[1]);
    EXPECT_EQ(m_Manager->GetActiveProfile()->GetName(), "Bob");
    EXPECT_EQ(m_Active->GetDisplayText(), "Bob");
    EXPECT_EQ(m_Reports, (std::vector<std::string>{"ce_profilechange()|"}));
    Run(0.2f);
    EXPECT_EQ(OpenCount(), 0u);

    // Activating the active one reports nothing.
    box->ActivateProfile(1);
    EXPECT_EQ(m_Reports.size(), 1u);
}

TEST_F(ProfileDialogsTest, HoverStartsTheLabelsOwnEffectAndSound)
{
    AddProfiles({"Ann"});
    auto box = MakeBox();
    box->UpdateProfilesFromManager();
    auto copy = std::dynamic_pointer_cast<CParticleEffect2D>(m_Labels[0]->FindChild("effect"));
    ASSERT_TRUE(copy) << "each label holds its own copy";
    EXPECT_EQ(copy->GetPosition(), (vec2{0.0f, 0.0f}));
    box->OnProfileLabelEnter(From(m_Labels[1]));
    EXPECT_TRUE(m_Sounds.empty()) << "an empty slot plays nothing";
    box->OnProfileLabelEnter(From(m_Labels[0]));
    box->OnProfileLabelLeave(From(m_Labels[0]));
    EXPECT_EQ(m_Sounds, (std::vector<std::string>{"Over"}));
    EXPECT_EQ(copy->GetStartCount(), 1);
    EXPECT_EQ(copy->GetStopCount(), 1);
    EXPECT_EQ(m_Effect->GetStartCount(), 0);
}

TEST_F(ProfileDialogsTest, ButtonsOpenTheirDialogs)
{
    AddProfiles({"Ann", "Bob", "Cid", "Dee"});
    auto box = MakeBox();
    auto create = MakeCreate();
    box->CheckProfiles(m_Dialogs, false);
    m_Manager->SetActiveProfile(nullptr);
    box->ShowDialog(m_Map, 0.0f);
    Run(0.2f);
    ASSERT_EQ(box->GetSelectedIndex(), -1);

    struct SCase
    {
        const char* button;
        const char* opened;
    };
    for (const SCase& test :
         {SCase{"delete", "CInfoNoProfileSelectedDialog"}, SCase{"select", "CInfoNoProfileSelectedDialog"},
          SCase{"new", "CInfoListFullDialog"}})
    {
        ClickOn(box->FindChild(test.button));
        Run(0.2f);
        EXPECT_EQ(TopClass(), test.opened) << test.button;
        EXPECT_EQ(OpenCount(), 2u) << test.button << ": the box stays open";
        m_ProjectHierarchy->GetTopDialog();
        std::dynamic_pointer_cast<CDialog>(m_ProjectHierarchy->GetTopDialog())->HideDialog(true, 0.0f);
        Run(0.2f);
    }

    // With a free slot the box closes before the create dialog opens.
    m_Manager->DeleteProfile(m_Manager->GetProfile(3));
    box->UpdateProfilesFromManager();
    ClickOn(box->FindChild("new"));
    Run(0.2f);
    EXPECT_EQ(TopClass(), "CCreateNewProfileDialog");
    EXPECT_EQ(OpenCount(), 1u);
}

TEST_F(ProfileDialogsTest, CreateDialogProposesAFreeNameAndTrimsTheTypedOne)
{
    AddProfiles({"Player", "Player1"});
    auto box = MakeBox();
    auto create = MakeCreate();
    box->CheckProfiles(m_Dialogs, false);
    EXPECT_EQ(create->GetDefaultPlayerName(), "Player2");
    create->ShowDialog(m_Map, 0.0f);
    Run(0.2f);
    EXPECT_EQ(m_Edit->GetText(), "Player2");
    EXPECT_TRUE(m_Edit->IsReplaceOnInput());

    m_Edit->SetActive(true);
    Type("  Ann  ");
    EXPECT_EQ(m_Edit->GetText(), "  Ann  ") << "the first key replaced the proposal";
    m_Reports.clear();
    Key(kEnterKey);
    EXPECT_EQ(Names().front(), "Ann");
    EXPECT_EQ(m_Manager->GetActiveProfile()->GetName(), "Ann");
    EXPECT_EQ(m_Reports, (std::vector<std::string>{"ce_profilechange()|"}));
    EXPECT_TRUE(create->IsProfileCreated());
    Run(0.2f);
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(m_Edit->GetText(), "") << "cleared on closing";
}

TEST_F(ProfileDialogsTest, RefusedNamesOpenTheBadNameNoticeAndKeepTheDialog)
{
    AddProfiles({"Ann"});
    auto box = MakeBox();
    auto create = MakeCreate();
    box->CheckProfiles(m_Dialogs, false);
    for (const char* name : {"   ", "__default", "aNN"})
    {
        create->ShowDialog(m_Map, 0.0f);
        Run(0.2f);
        m_Edit->SetText(name);
        create->OnOKClick();
        Run(0.2f);
        EXPECT_EQ(TopClass(), "CInfoBadProfileNameDialog") << '"' << name << '"';
        EXPECT_EQ(OpenCount(), 2u) << '"' << name << '"';
        EXPECT_EQ(m_Manager->GetProfileCount(), 1);
        std::dynamic_pointer_cast<CDialog>(m_ProjectHierarchy->GetTopDialog())->HideDialog(true, 0.0f);
        create->HideDialog(false, 0.0f);
        Run(0.2f);
    }

    // An empty name takes the proposal unless that is switched off.
    create->ShowDialog(m_Map, 0.0f);
    m_Edit->SetText("");
    create->OnOKClick();
    EXPECT_EQ(Names().front(), "Player");
    Run(0.2f);
    ASSERT_TRUE(create->SetPropertyText("", "Use Default Player Name", "0"));
    create->ShowDialog(m_Map, 0.0f);
    m_Edit->SetText("");
    create->OnOKClick();
    Run(0.2f);
    EXPECT_EQ(TopClass(), "CInfoBadProfileNameDialog");
    EXPECT_EQ(m_Manager->GetProfileCount(), 2);
}

TEST_F(ProfileDialogsTest, WithoutASavedProfileTheCreateDialogCannotBeCancelled)
{
    m_Manager->CreateDefaultProfile();
    auto box = MakeBox();
    auto create = MakeCreate();
    const color normal = m_Cancel->GetColor();
    box->CheckProfiles(m_Dialogs, false);
    Run(0.2f);
    ASSERT_EQ(TopClass(), "CCreateNewProfileDialog") << "no profile: the check opens it";
    EXPECT_FALSE(m_Cancel->IsEnabled());
    EXPECT_EQ(m_Cancel->GetColor(), (color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FALSE(create->CanBeCancelled());

    create->HideDialog(true, 0.0f);
    m_Project->HandleKeyInput(kEscapeKey, 0, false);
    Run(0.2f);
    // The back command confirmed the empty name: the proposal was created.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Player"}));
    EXPECT_EQ(m_Manager->GetAuthenticateCount(), 1) << "the first profile of the box";
    EXPECT_EQ(OpenCount(), 0u);

    // With a saved profile, Cancel is live and brings the box back.
    create->ShowDialog(m_Map, 0.0f);
    EXPECT_TRUE(m_Cancel->IsEnabled());
    EXPECT_EQ(m_Cancel->GetColor(), normal);
    create->HideDialog(true, 0.0f);
    Run(0.2f);
    EXPECT_EQ(TopClass(), "CProfileDialog");
}

TEST_F(ProfileDialogsTest, HidingTheCreateDialogWithNoProfileCreatesOne)
{
    auto box = MakeBox();
    auto create = MakeCreate();
    box->CheckProfiles(m_Dialogs, false);
    Run(0.2f);
    create->Hide();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Player"}));
    EXPECT_FALSE(create->IsVisible());
}

TEST_F(ProfileDialogsTest, DeleteQuestionNamesTheProfileAsTyped)
{
    AddProfiles({"$(PLAYER_KEY)", "Bob"});
    m_Manager->SetActiveProfile(m_Manager->GetProfile(0));
    auto box = MakeBox();
    MakeCreate();
    auto question = Hidden(DialogFixture::InDialogs<CQuestionDeleteProfileDialog>("question"));
    auto text = DialogFixture::InDialogs<CLabel>("question_text", question);
    text->SetCaption("DELETE_Q");
    Refer(*question, "", "Question Label", text);
    Refer(*question, "", "OK Widget", ButtonIn(question, "question_ok", 10.0f, 250.0f));
    question->OnLoad();
    box->CheckProfiles(m_Dialogs, false);
    box->ShowDialog(m_Map, 0.0f);
    Run(0.2f);

    ClickOn(box->FindChild("delete"));
    Run(0.2f);
    ASSERT_EQ(TopClass(), "CQuestionDeleteProfileDialog");
    EXPECT_EQ(text->GetDisplayText(), "Delete $(PLAYER_KEY) for good?");
    ClickOn(question->FindChild("question_ok"));
    Run(0.2f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bob"}));

    // Deleting the last profile closes the box and opens the create dialog.
    box->SelectProfile(0);
    ClickOn(box->FindChild("delete"));
    Run(0.2f);
    EXPECT_EQ(text->GetDisplayText(), "Delete Bob for good?");
    ClickOn(question->FindChild("question_ok"));
    Run(0.2f);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(TopClass(), "CCreateNewProfileDialog");
    EXPECT_EQ(OpenCount(), 1u);
}

TEST_F(ProfileDialogsTest, CorruptedProfilesAreListedAndRemoved)
{
    AddProfiles({"Ann", "Bob", "Cid"});
    m_Manager->GetProfile(1)->SetCorrupted(true);
    auto box = MakeBox();
    auto notice = Hidden(DialogFixture::InDialogs<CInfoCorruptedProfilesDialog>("notice"));
    std::vector<std::shared_ptr<CLabel>> lines;
    std::string list;
    for (int index = 0; index < 2; ++index)
    {
        lines.push_back(DialogFixture::InDialogs<CLabel>("line" + std::to_string(index), notice));
        list = ListText(list, lines.back());
    }
    ASSERT_TRUE(notice->SetPropertyText("", "Profile Labels", list));
    notice->OnLoad();
    const int32_t authenticated = m_Manager->GetAuthenticateCount();

    EXPECT_TRUE(box->CheckProfiles(m_Dialogs, false));
    EXPECT_EQ(lines[0]->GetDisplayText(), "Damaged 2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Cid"}));
    Run(0.2f);
    EXPECT_EQ(TopClass(), "CInfoCorruptedProfilesDialog");
    EXPECT_EQ(m_Manager->GetAuthenticateCount(), authenticated + 1);

    // Closing the notice with profiles left authenticates again.
    notice->HideDialog(false, 0.0f);
    Run(0.2f);
    EXPECT_EQ(m_Manager->GetAuthenticateCount(), authenticated + 2);
    EXPECT_EQ(lines[0]->GetDisplayText(), "") << "emptied on hiding";
    EXPECT_EQ(notice->GetFilledCount(), 0);

    ScopedLogCapture log;
    notice->AddProfileName("a");
    notice->AddProfileName("b");
    notice->AddProfileName("c");
    EXPECT_EQ(log.Count("Too many labels in CorruptedProfilesDialog!"), 1u);
}

TEST_F(ProfileDialogsTest, StartUpActionWarnsOfNoSoundOnceAndChecksEveryTime)
{
    DialogServices().m_HasAudioDevice = [] { return false; };
    AddProfiles({"Ann"});
    auto box = MakeBox();
    auto action = std::dynamic_pointer_cast<CCheckProfilesAction>(
        m_Map->CreateObject("check", CCheckProfilesAction::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(action);
    const int32_t authenticated = m_Manager->GetAuthenticateCount();

    EXPECT_TRUE(action->DoFireAction());
    Run(0.2f);
    EXPECT_EQ(TopClass(), "CInfoNoSoundCardDialog");
    EXPECT_FALSE(box->AreProfilesChecked()) << "the check waits for the warning";
    std::dynamic_pointer_cast<CDialog>(m_ProjectHierarchy->GetTopDialog())->HideDialog(false, 0.0f);
    Run(0.2f);
    EXPECT_TRUE(box->AreProfilesChecked());
    EXPECT_EQ(m_Manager->GetAuthenticateCount(), authenticated + 1);

    EXPECT_TRUE(action->DoFireAction());
    Run(0.2f);
    EXPECT_EQ(OpenCount(), 0u) << "no second warning";
    EXPECT_EQ(m_Manager->GetAuthenticateCount(), authenticated + 2);
}

TEST_F(ProfileDialogsTest, StartUpActionCreatesTheDefaultProfileWhenAsked)
{
    auto box = MakeBox();
    auto create = MakeCreate("HERO_KEY");
    auto action = std::dynamic_pointer_cast<CCheckProfilesAction>(
        m_Map->CreateObject("check", CCheckProfilesAction::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(action->SetPropertyText("", "Create Deafult Profile", "1"));
    action->DoFireAction();
    Run(0.2f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hero"})) << "the create dialog's proposal";
    EXPECT_EQ(m_Manager->GetActiveProfile()->GetName(), "Hero");
    EXPECT_EQ(OpenCount(), 0u);

    // A create dialog without a default name still yields a profile.
    m_Manager->DeleteProfile(m_Manager->GetProfile(0));
    ASSERT_TRUE(create->SetPropertyText("", "Default Player Name", ""));
    action->DoFireAction();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Player"}));
}

TEST_F(ProfileDialogsTest, BoxRefusesToOpenUncheckedAndIsRegisteredOnce)
{
    ScopedLogCapture log;
    auto box = MakeBox();
    EXPECT_EQ(CProfileDialog::GetInstance(), box);
    MakeCreate();
    box->ShowDialog(m_Map, 0.0f);
    Run(0.2f);
    EXPECT_EQ(log.Count("CheckProfilesAction was not invoked before showing profile box!"), 1u);
    EXPECT_EQ(TopClass(), "CCreateNewProfileDialog") << "no profile: the check shows the create dialog";

    auto second = DialogFixture::InDialogs<CProfileDialog>("second");
    EXPECT_EQ(log.Count("Instance of ProfileBox already exist!"), 1u);
    EXPECT_EQ(CProfileDialog::GetInstance(), second);
}
} // namespace
} // namespace ox::test
