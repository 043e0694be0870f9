// The difficulty level dialog and the play-game difficulty dialog on a
// project with three punishment definitions and two predefined difficulties.

#include "GameDialogs/DifficultyDialogs.h"
#include "DialogFixture.h"
#include "LogCapture.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/DifficultySettings.h"
#include "Widgets/Checkbox.h"
#include "Widgets/Label.h"
#include "Widgets/ScrollBar.h"

#include <cmath>

namespace ox::test
{
namespace
{
class DifficultyDialogsTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        CProfileManager::CreateInstance();
        m_Profile = CProfileManager::GetInstance()->CreateProfile("player", false);
        ASSERT_TRUE(m_Profile);
    }

    void TearDown() override
    {
        CProfileManager::DestroyInstance();
        DialogFixture::TearDown();
    }

    template <class T> std::shared_ptr<T> Dialog(const std::string& name)
    {
        auto dialog = InDialogs<T>(name);
        dialog->SetPosition(vec2{300.0f, 200.0f});
        dialog->SetWidth(400.0f);
        dialog->SetHeight(300.0f);
        dialog->Hide();
        return dialog;
    }

    template <class T>
    std::shared_ptr<T> Control(const std::shared_ptr<CHierarchyObject>& dialog, const char* group,
                               const char* key, const std::string& name)
    {
        auto control = InDialogs<T>(name, dialog);
        Refer(*dialog, group, key, control);
        return control;
    }

    // Three definitions "light" (5 clicks), "medium" (10) and "heavy" (20),
    // and the predefined difficulties "easy" and "hard".
    std::shared_ptr<CProject_DifficultySettings> ProjectDifficulty()
    {
        auto settings = InDialogs<CProject_DifficultySettings>("difficulty");
        m_Project->RegisterDifficultySettings(settings);
        auto definitions = m_Dialogs->CreateObject("Punishment Definitions", "CGroup", settings);
        for (const char* name : {"light", "medium", "heavy"})
        {
            auto definition = InDialogs<CHOPunishmentDefinition>(name, definitions);
            m_Definitions.push_back(definition);
            EXPECT_TRUE(definition->SetPropertyText("", "Definition Name", name));
            EXPECT_TRUE(definition->SetPropertyText("", "Click count to punish",
                                                    name[0] == 'l' ? "5" : (name[0] == 'm' ? "10" : "20")));
        }
        auto levels = m_Dialogs->CreateObject("Predefined Difficulty Settings", "CGroup", settings);
        m_Easy = InDialogs<CPredefinedGameDifficulty>("easy", levels);
        m_Hard = InDialogs<CPredefinedGameDifficulty>("hard", levels);
        EXPECT_TRUE(m_Hard->SetPropertyText("DifficultySettings", "Glimmering Frequency", "30"));
        EXPECT_TRUE(m_Hard->SetPropertyText("DifficultySettings", "HO Punish Severity", "1.5"));
        m_Easy->OnLoad();
        m_Hard->OnLoad();
        return settings;
    }

    std::shared_ptr<CProfile> m_Profile;
    std::vector<std::shared_ptr<CHOPunishmentDefinition>> m_Definitions;
    std::shared_ptr<CPredefinedGameDifficulty> m_Easy;
    std::shared_ptr<CPredefinedGameDifficulty> m_Hard;
};

// ---- Level dialog ----------------------------------------------------------------------

class LevelDialogTest : public DifficultyDialogsTest
{
protected:
    void SetUp() override
    {
        DifficultyDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Dialog = Dialog<CDifficultyLevelDialog>("level");
        const char* boxes[] = {" Casual Checkbox", "Advanced Checkbox", "Expert Checkbox"};
        const char* labels[] = {" Casual ", "Advanced ", "Expert "};
        for (int i = 0; i < 3; ++i)
        {
            m_Boxes[i] = Control<CCheckbox>(m_Dialog, "", boxes[i], "box" + std::to_string(i));
            m_Labels[i] =
                Control<CLabel>(m_Dialog, "Description Labels", labels[i], "text" + std::to_string(i));
        }
    }

    void ExpectSelected(int slot)
    {
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(m_Boxes[i]->IsChecked(), i == slot) << "box " << i;
            EXPECT_EQ(m_Labels[i]->IsVisible(), i == slot) << "label " << i;
        }
    }

    std::shared_ptr<CDifficultyLevelDialog> m_Dialog;
    std::shared_ptr<CCheckbox> m_Boxes[3];
    std::shared_ptr<CLabel> m_Labels[3];
};

TEST_F(LevelDialogTest, ShowingTakesTheProfilesLevelAndTwoSelectsNoBox)
{
    m_Profile->SetDifficultyLevel(2);
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(m_Dialog->GetSelectedLevel(), 2);
    for (const auto& box : m_Boxes)
        EXPECT_FALSE(box->IsChecked());
    m_Dialog->HideDialog(true, 0.0f);

    m_Profile->SetDifficultyLevel(3);
    m_Dialog->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(m_Dialog->GetSelectedLevel(), 3);
    ExpectSelected(2);

    // A player's tick on a connected box selects its level.
    m_Boxes[0]->SetChecked(true);
    EXPECT_EQ(m_Dialog->GetSelectedLevel(), 0);
    ExpectSelected(0);
}

TEST_F(LevelDialogTest, OkBeforeAGameWritesTheLevelOrLogsWithoutAProfile)
{
    ListAction(m_Dialog, "OnAcceptBeforeGameStart");
    ListAction(m_Dialog, "OnAcceptInGame");
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    m_Dialog->OnAdvancedClick();
    {
        ScopedLogCapture log;
        m_Dialog->OnOKClick();
        EXPECT_EQ(log.Count("Difficulty Level changed to: 1"), 1u);
    }
    EXPECT_EQ(m_Profile->GetDifficultyLevel(), 1);
    EXPECT_EQ(DialogJournal(), (std::vector<std::string>{"OnAcceptBeforeGameStart list"}));
    Run(0.2f);

    // In game without a game content: no list runs, nothing is written, the
    // flag is cleared by the close.
    DialogJournal().clear();
    m_Dialog->SetInGame();
    m_Dialog->SetDifficultyLevel(3);
    m_Dialog->ShowDialog(m_Map, 0.0f);
    ExpectSelected(2);
    m_Dialog->OnOKClick();
    EXPECT_TRUE(DialogJournal().empty());
    EXPECT_EQ(m_Profile->GetDifficultyLevel(), 1);
    EXPECT_FALSE(m_Dialog->IsInGame());
    Run(0.2f);

    CProfileManager::GetInstance()->SetCurrentProfile(nullptr);
    m_Dialog->ShowDialog(m_Map, 0.0f);
    ScopedLogCapture log;
    m_Dialog->OnOKClick();
    EXPECT_EQ(log.Count("Could not change difficulty level"), 1u);
}

TEST_F(LevelDialogTest, ACustomInputWidgetTakesItsBoxsInput)
{
    auto custom = Control<CButton>(m_Dialog, "Custom Input Widgets", "Expert ", "expert_custom");
    m_Dialog->OnLoad();
    EXPECT_TRUE(m_Boxes[2]->GetNoInput());
    EXPECT_FALSE(m_Boxes[0]->GetNoInput());
    m_Dialog->ShowDialog(m_Map, 0.0f);
    custom->Click(0, custom->GetPositionAbsolute());
    EXPECT_EQ(m_Dialog->GetSelectedLevel(), 3);
    ExpectSelected(2);

    ScopedLogCapture log;
    auto label = InDialogs<CLabel>("odd");
    EXPECT_FALSE(CDifficultyLevelDialog::ChangeWidgetState(label, true));
    EXPECT_EQ(
        log.Count("Object of unsupported type CLabel used as difficulty level checkbox/button in dialog"),
        1u);
}

// ---- Play-game difficulty dialog ---------------------------------------------------------

class PlayGameDialogTest : public DifficultyDialogsTest
{
protected:
    void SetUp() override
    {
        DifficultyDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Settings = ProjectDifficulty();
        m_Dialog = Dialog<CPlayGameDifficultyDialog>("play");
        ASSERT_TRUE(m_Dialog->SetPropertyText("", "Time suffix", "SECONDS"));
        m_Glimmer = Control<CScrollBar>(m_Dialog, "Glimmering", "Glimmering Scroll Bar", "glimmer");
        m_GlimmerLabel = Control<CLabel>(m_Dialog, "Glimmering", "Glimmering Label", "glimmer_label");
        m_Skip = Control<CScrollBar>(m_Dialog, "Minigames", "Minigame Skip Time Scroll Bar", "skip");
        m_Punish = Control<CScrollBar>(m_Dialog, "HO Scenes", "HO Punishment Severity Scroll Bar", "punish");
        m_PunishLabel = Control<CLabel>(m_Dialog, "HO Scenes", "HO Punishment Label", "punish_label");
        m_HOLevel = Control<CScrollBar>(m_Dialog, "HO Scenes", "HO Scenes Difficulty Scroll Bar", "ho");
        m_HOLabel = Control<CLabel>(m_Dialog, "HO Scenes", "HO Difficulty Label", "ho_label");
        ASSERT_TRUE(m_Dialog->SetPropertyText("HO Scenes", "HO Difficulty Levels", "a|b|c|d"));
        m_Custom = Control<CCheckbox>(m_Dialog, "", "Custom difficulty Button", "custom");
        m_CustomShown = Control<CLabel>(m_Dialog, "", "Custom selection representation", "custom_shown");
        for (const auto& [name, level] : {std::pair{"easy", m_Easy}, std::pair{"hard", m_Hard}})
        {
            auto entry = InDialogs<CPredefinedDifficultyButton>(
                std::string("Predefined Difficulty Buttons_") + name, m_Dialog);
            auto box = InDialogs<CCheckbox>(std::string(name) + "_box", m_Dialog);
            auto shown = InDialogs<CLabel>(std::string(name) + "_shown", m_Dialog);
            Refer(*entry, "", "Activate Button", box);
            Refer(*entry, "", "Predefined difficulty", level);
            Refer(*entry, "", "Representation Widget", shown);
            m_Buttons.push_back(box);
            m_Shown.push_back(shown);
        }
    }

    std::shared_ptr<CProject_DifficultySettings> m_Settings;
    std::shared_ptr<CPlayGameDifficultyDialog> m_Dialog;
    std::shared_ptr<CScrollBar> m_Glimmer, m_Skip, m_Punish, m_HOLevel;
    std::shared_ptr<CLabel> m_GlimmerLabel, m_PunishLabel, m_HOLabel, m_CustomShown;
    std::shared_ptr<CCheckbox> m_Custom;
    std::vector<std::shared_ptr<CCheckbox>> m_Buttons;
    std::vector<std::shared_ptr<CLabel>> m_Shown;
};

TEST_F(PlayGameDialogTest, BarsBecomeWholeSecondsAndListChoices)
{
    m_Dialog->OnLoad();
    EXPECT_FLOAT_EQ(m_Glimmer->GetValue(), 0.0f) << "a glimmer time of 6 puts the bar at 0";

    m_Glimmer->SetValue(0.5f);
    EXPECT_EQ(m_Dialog->GetSettings().m_GlimmeringFrequency, 13.0f);
    EXPECT_EQ(m_GlimmerLabel->GetCaption(), "13 $(SECONDS)");
    m_Skip->SetValue(0.5f);
    EXPECT_EQ(m_Dialog->GetSettings().m_MinigameSkipRecharge, 63.0f) << "62.5 rounds up";

    const std::pair<float, const char*> levels[] = {{0.0f, "a"}, {0.25f, "b"}, {0.5f, "c"}, {0.75f, "c"},
                                                    {1.0f, "d"}, {-3.0f, "a"}, {7.0f, "d"}};
    for (const auto& [position, text] : levels)
    {
        m_HOLevel->SetValue(position);
        EXPECT_EQ(m_HOLabel->GetCaption(), text) << position;
    }
}

TEST_F(PlayGameDialogTest, SeverityPicksAPunishmentDefinition)
{
    m_Dialog->OnLoad();
    EXPECT_EQ(m_PunishLabel->GetCaption(), "medium") << "0.25 over three definitions is the second";
    EXPECT_EQ(m_Dialog->GetSettings().m_ClicksToPunish, 10);
    EXPECT_FLOAT_EQ(m_Punish->GetStep(), 0.5f);
    m_Punish->SetValue(0.2f);
    EXPECT_EQ(m_PunishLabel->GetCaption(), "light");
    EXPECT_EQ(m_Dialog->GetSettings().m_ClicksToPunish, 5);
    EXPECT_TRUE(m_Dialog->GetSettings().m_PunishmentEnabled);

    // A definition with a zero value disables punishment.
    ASSERT_TRUE(m_Definitions[2]->SetPropertyText("", "Punishment Time", "0"));
    ScopedLogCapture log;
    m_Punish->SetValue(1.0f);
    EXPECT_FALSE(m_Dialog->GetSettings().m_PunishmentEnabled);
    EXPECT_EQ(
        log.Count("One of HO Punishment Definition's value is set to 0, which will result in not working HO "
                  "punishments. HO Punishment will be disabled"),
        1u);
}

TEST_F(PlayGameDialogTest, LoadingClampsPredefinedDifficultiesAndAnEmptyRangeStaysFinite)
{
    ASSERT_TRUE(m_Dialog->SetPropertyText("Hints", "Min Hint Time Time", "7"));
    ASSERT_TRUE(m_Dialog->SetPropertyText("Hints", "Max Hint Time Time", "7"));
    auto hint = Control<CScrollBar>(m_Dialog, "Hints", "Hint Time Scroll Bar", "hint");
    m_Dialog->OnLoad();
    EXPECT_EQ(m_Hard->GetValues().m_GlimmeringFrequency, 20.0f);
    EXPECT_EQ(m_Hard->GetValues().m_PunishSeverity, 1.0f);
    EXPECT_EQ(m_Hard->GetValues().m_HintRecharge, 7.0f);

    EXPECT_TRUE(std::isfinite(hint->GetStep()));
    EXPECT_FLOAT_EQ(hint->GetValue(), 0.0f);
    hint->SetValue(0.6f);
    EXPECT_EQ(m_Dialog->GetSettings().m_HintRecharge, 7.0f);
    m_Glimmer->SetValue(std::nanf(""));
    EXPECT_EQ(m_Dialog->GetSettings().m_GlimmeringFrequency, 6.0f)
        << "no bar position makes a time non-finite";
}

TEST_F(PlayGameDialogTest, PredefinedChoiceAndDraggingToCustom)
{
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    m_Buttons[1]->SetChecked(true);
    EXPECT_EQ(m_Dialog->GetChosenDifficulty(), m_Hard);
    EXPECT_EQ(m_Dialog->GetSettings(), m_Hard->GetValues());
    EXPECT_FLOAT_EQ(m_Glimmer->GetValue(), 1.0f) << "the clamped 20 is the top of the bar";
    EXPECT_FALSE(m_Buttons[0]->IsChecked());
    EXPECT_TRUE(m_Shown[1]->IsVisible());
    EXPECT_FALSE(m_Shown[0]->IsVisible());
    EXPECT_FALSE(m_CustomShown->IsVisible());

    // The end of a drag clicks the custom button.
    m_Glimmer->SetValue(0.5f);
    m_Dialog->OnScrollBarChange();
    EXPECT_FALSE(m_Dialog->GetChosenDifficulty());
    EXPECT_TRUE(m_Dialog->GetSettings().m_IdText.empty());
    EXPECT_FALSE(m_Buttons[1]->IsChecked());
    EXPECT_FALSE(m_Shown[1]->IsVisible());
    EXPECT_TRUE(m_CustomShown->IsVisible());
}

TEST_F(PlayGameDialogTest, AcceptWritesOnlyChangesAndCancelRestores)
{
    bool notified = false;
    auto probe = InDialogs<CJournalProbe>("settings_probe");
    m_Settings->ConnectTriggerTo("OnDifficultySettingsChanged", probe, "HeardAccept");
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    const SDifficultySettings before = m_Profile->GetDifficultySettings();
    {
        ScopedLogCapture log;
        m_Dialog->OnOKClick();
        EXPECT_EQ(
            log.Count("Difficulty Settings: No change detected on Difficulty Settings. No need to reapply "
                      "them."),
            1u);
        EXPECT_EQ(log.Count("--------- Difficulty Settings: Begin ---------"), 0u);
    }
    EXPECT_EQ(m_Profile->GetDifficultySettings(), before);
    Run(0.2f);

    DialogJournal().clear();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    m_Glimmer->SetValue(0.5f);
    {
        ScopedLogCapture log;
        m_Dialog->OnOKClick();
        EXPECT_EQ(log.Count("--------- Difficulty Settings: Begin ---------"), 1u);
        EXPECT_EQ(log.Count("Glimmer Time: 13.000000"), 1u);
        EXPECT_EQ(log.Count("--------- Difficulty Settings: End ---------"), 1u);
    }
    notified = std::find(DialogJournal().begin(), DialogJournal().end(), "trigger OnAccept") !=
               DialogJournal().end();
    EXPECT_TRUE(notified) << "OnDifficultySettingsChanged";
    EXPECT_EQ(m_Profile->GetDifficultySettings().m_GlimmeringFrequency, 13.0f);
    Run(0.2f);

    m_Dialog->ShowDialog(m_Map, 0.0f);
    m_Glimmer->SetValue(1.0f);
    m_Dialog->OnCancelClick();
    EXPECT_EQ(m_Profile->GetDifficultySettings().m_GlimmeringFrequency, 13.0f);
    EXPECT_EQ(m_Dialog->GetSettings().m_GlimmeringFrequency, 13.0f);
    EXPECT_FLOAT_EQ(m_Glimmer->GetValue(), 0.5f);
}

TEST_F(PlayGameDialogTest, ShowingAProfileThatNamesAPredefinedDifficultyShowsItsOwnValues)
{
    SDifficultySettings stored = m_Easy->GetValues();
    stored.m_GlimmeringFrequency = 17.0f; // a stale copy
    m_Profile->ApplySettings(stored);
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(m_Dialog->GetChosenDifficulty(), m_Easy);
    EXPECT_EQ(m_Dialog->GetSettings().m_GlimmeringFrequency, 6.0f);
    EXPECT_TRUE(m_Buttons[0]->IsChecked());
}
} // namespace
} // namespace ox::test
