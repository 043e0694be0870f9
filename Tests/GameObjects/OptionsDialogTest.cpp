// The options dialog on recording managers and host: volumes, gamma and
// render scale with their sub-dialogs, full screen, HD, reset and the
// difficulty it keeps.

#include "GameDialogs/OptionsDialog.h"
#include "BuildSettings/BuildSettingsServices.h"
#include "DialogFixture.h"
#include "GameDialogs/DifficultyDialogs.h"
#include "GameDialogs/OptionsServices.h"
#include "GameObjects/QuestionDialogs.h"
#include "LogCapture.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/ProjectServices.h"
#include "Widgets/Checkbox.h"
#include "Widgets/Label.h"
#include "Widgets/ScrollBar.h"

#include <algorithm>

namespace ox::test
{
namespace
{
class OptionsDialogTest : public DialogFixture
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
        SOptionsServices& services = OptionsServices();
        services.m_GetMusicVolume = [this] { return m_Music; };
        services.m_SetMusicVolume = [this](float v) { m_Music = v; };
        services.m_GetSoundVolume = [this] { return m_Sound; };
        services.m_SetSoundVolume = [this](float v) { m_Sound = v; };
        services.m_GetVoiceoverVolume = [this] { return m_Voice; };
        services.m_SetVoiceoverVolume = [this](float v) { m_Voice = v; };
        services.m_GetGamma = [this] { return m_Gamma; };
        services.m_SetGamma = [this](float v) { m_Gamma = v; };
        services.m_GetRenderScale = [this] { return m_Scale; };
        services.m_SetRenderScale = [this](float v) { m_Scale = v; };
        services.m_ReportOptionsShown = [this] { ++m_Reports; };
        services.m_SetVoiceoversEnabled = [this](bool on) { m_VoiceoversOn = on; };
        services.m_BuildOffersHD = [this] { return m_BuildOffersHD; };
        services.m_CurrentDevicePreset = [this] { return &m_Current; };
        services.m_CurrentHDState = [] { return false; };
        ProjectServices().m_WindowMode = [this] { return m_WindowMode; };
        ProjectServices().m_WindowModes = [this] { return m_Modes; };
        ProjectServices().m_SetWindowMode = [this](int mode) { m_WindowMode = mode; };

        m_Dialog = InDialogs<COptionsDialog>("options");
        m_Dialog->SetPosition(vec2{300.0f, 200.0f});
        m_Dialog->SetWidth(400.0f);
        m_Dialog->SetHeight(300.0f);
        m_Dialog->Hide();
    }

    void TearDown() override
    {
        OptionsServices() = SOptionsServices();
        ProjectServices().m_WindowMode = nullptr;
        ProjectServices().m_WindowModes = nullptr;
        ProjectServices().m_SetWindowMode = nullptr;
        CProfileManager::DestroyInstance();
        DialogFixture::TearDown();
    }

    template <class T> std::shared_ptr<T> Control(const char* key, const std::string& name)
    {
        auto control = InDialogs<T>(name, m_Dialog);
        Refer(*m_Dialog, "", key, control);
        return control;
    }

    template <class T> std::shared_ptr<T> OtherDialog(const std::string& name)
    {
        auto dialog = InDialogs<T>(name);
        dialog->Hide();
        return dialog;
    }

    static SDevicePreset Preset(const char* name, const char* hd)
    {
        SDevicePreset preset;
        preset.m_Name = name;
        preset.m_Properties.emplace_back("HD", hd);
        return preset;
    }

    std::shared_ptr<CProfile> m_Profile;
    std::shared_ptr<COptionsDialog> m_Dialog;
    float m_Music = 0.5f, m_Sound = 0.5f, m_Voice = 0.4f, m_Gamma = 1.2f, m_Scale = 1.0f;
    int m_Reports = 0;
    bool m_VoiceoversOn = false;
    int m_WindowMode = 1;
    std::vector<int> m_Modes{0, 1};
    bool m_BuildOffersHD = false;
    SDevicePreset m_Current;
};

TEST_F(OptionsDialogTest, VolumesApplyAtOnceCancelRestoresOkKeepsAndSaves)
{
    auto music = Control<CScrollBar>("Music volume scrollbar", "music");
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(m_Reports, 1);
    music->SetValue(0.2f);
    EXPECT_FLOAT_EQ(m_Music, 0.2f);
    EXPECT_FLOAT_EQ(m_Profile->GetMusicVolume(), 0.2f) << "Music_volume";
    m_Dialog->OnCancelClick();
    EXPECT_FLOAT_EQ(m_Music, 0.5f);
    EXPECT_FLOAT_EQ(m_Profile->GetMusicVolume(), 0.5f);
    Run(0.2f);

    const int32_t saves = CProfileManager::GetInstance()->GetSaveCount();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    music->SetValue(0.9f);
    m_Dialog->OnOKClick();
    Run(0.2f);
    EXPECT_FLOAT_EQ(m_Music, 0.9f);
    EXPECT_FLOAT_EQ(m_Profile->GetMusicVolume(), 0.9f);
    EXPECT_EQ(CProfileManager::GetInstance()->GetSaveCount(), saves + 1);
}

TEST_F(OptionsDialogTest, OnlyTheRunningGameReportsTheShowing)
{
    // A dialog loaded from stored data in the running game reports.
    m_Dialog->OnCreate(true);
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(m_Reports, 1);
    m_Dialog->OnCancelClick();
    Run(0.2f);

    // One in a hierarchy the tools opened (its creation flag set) does not.
    auto editing = m_Core->CreateHierarchy("editing", true);
    auto tool = std::dynamic_pointer_cast<COptionsDialog>(
        editing->CreateObject("options", COptionsDialog::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(tool);
    tool->Show();
    EXPECT_EQ(m_Reports, 1);
    editing->Finalize(1);
}

TEST_F(OptionsDialogTest, WithoutAVoiceOverBarTheSoundBarDrivesBoth)
{
    auto sound = Control<CScrollBar>("Sound volume scrollbar", "sound");
    m_Dialog->OnLoad();
    sound->SetValue(0.3f);
    EXPECT_FLOAT_EQ(m_Sound, 0.3f);
    EXPECT_FLOAT_EQ(m_Voice, 0.3f);
    EXPECT_FLOAT_EQ(m_Profile->GetVoiceoversVolume(), 0.3f);
}

TEST_F(OptionsDialogTest, WindowedOnASmallScreenShowsTheNoticeAndTicksTheBoxAgain)
{
    auto notice = OtherDialog<CInfoBadScreenSizeDialog>("bad_size");
    auto box = Control<CCheckbox>("Fullscreen checkbox", "fullscreen");
    m_Modes = {1};
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    EXPECT_TRUE(box->IsChecked());
    ScopedLogCapture log;
    box->SetChecked(false);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(notice->IsVisible());
    EXPECT_EQ(log.Count("Switching fullscreen failed"), 1u);
    EXPECT_EQ(m_WindowMode, 1);
}

TEST_F(OptionsDialogTest, HDBoxFollowsTheBuildAndTheCurrentPreset)
{
    auto hd = Control<CCheckbox>("HD Checkbox", "hd");
    auto restart = Control<CLabel>("Need Restart Info", "restart");
    m_Dialog->OnLoad();
    EXPECT_FALSE(hd->IsVisibleLocal()) << "the build offers no HD preset";

    // Offered, but not on the current device.
    m_BuildOffersHD = true;
    m_Current = Preset("sd", "0");
    auto cant = OtherDialog<CInfoDialog>("cant");
    Refer(*m_Dialog, "", "Can't Enable HD Dialog", cant);
    m_Dialog->OnLoad();
    EXPECT_TRUE(hd->IsVisibleLocal());
    hd->SetChecked(true);
    EXPECT_FALSE(hd->IsChecked());
    EXPECT_TRUE(cant->IsVisible());

    // Supported: the choice needs a restart until it matches the running state.
    m_Current = Preset("hd", "1");
    CProfileManager::GetInstance()->SetHDEnabled(false);
    hd->SetChecked(true);
    EXPECT_TRUE(CProfileManager::GetInstance()->IsHDEnabled());
    EXPECT_TRUE(restart->IsVisibleLocal());
    hd->SetChecked(false);
    EXPECT_FALSE(restart->IsVisibleLocal());
}

TEST_F(OptionsDialogTest, ResetAndTheGammaSubDialog)
{
    auto music = Control<CScrollBar>("Music volume scrollbar", "music");
    auto sound = Control<CScrollBar>("Sound volume scrollbar", "sound");
    auto voice = Control<CScrollBar>("Voiceovers volume scrollbar", "voice");
    auto gamma = Control<CScrollBar>("Gamma scrollbar", "gamma");
    gamma->SetRange(0.5f, 2.0f);
    auto scale = Control<CScrollBar>("RenderScale scrollbar", "scale");
    scale->SetRange(0.5f, 2.0f);
    auto gammaDialog = OtherDialog<CQuestionDialog>("gamma_dialog");
    Refer(*m_Dialog, "", "Gamma dialog", gammaDialog);
    m_Profile->SetVoiceoversEnabled(false);
    m_Profile->SetVibrationsEnabled(false);
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);

    // Gamma moved, then its sub-dialog cancelled: back to the last accept.
    gamma->SetValue(1.6f);
    EXPECT_FLOAT_EQ(m_Gamma, 1.6f);
    gammaDialog->Cancel();
    EXPECT_FLOAT_EQ(m_Gamma, 1.2f);
    gamma->SetValue(1.4f);
    gammaDialog->Accept();
    gamma->SetValue(1.8f);
    gammaDialog->Cancel();
    EXPECT_FLOAT_EQ(m_Gamma, 1.4f);

    scale->SetValue(1.5f);
    m_Dialog->OnResetSettings();
    EXPECT_FLOAT_EQ(m_Music, 0.7f);
    EXPECT_FLOAT_EQ(m_Sound, 0.7f);
    EXPECT_FLOAT_EQ(m_Gamma, 1.0f);
    EXPECT_FLOAT_EQ(m_Scale, 1.0f);
    EXPECT_FLOAT_EQ(m_Voice, 0.4f) << "the voice-over volume is not reset";
    EXPECT_TRUE(m_Profile->AreVoiceoversEnabled());
    EXPECT_TRUE(m_Profile->AreVibrationsEnabled());
    EXPECT_TRUE(m_VoiceoversOn);
    gamma->SetValue(1.7f);
    gammaDialog->Cancel();
    EXPECT_FLOAT_EQ(m_Gamma, 1.0f) << "a reset is the value a cancel returns to";
    (void)music;
    (void)sound;
    (void)voice;
}

TEST_F(OptionsDialogTest, OkKeepsTheLevelUnlessADifficultyDialogChoseOne)
{
    auto label = Control<CLabel>("Current difficulty label", "difficulty_label");
    auto change = Control<CButton>("Change difficulty button", "change");
    auto music = Control<CScrollBar>("Music volume scrollbar", "music");
    m_Profile->SetDifficultyLevel(3);
    m_Dialog->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    EXPECT_EQ(label->GetCaption(), "Custom") << "no difficulty settings object";
    music->SetValue(0.1f);
    m_Dialog->OnOKClick();
    Run(0.2f);
    EXPECT_EQ(m_Profile->GetDifficultyLevel(), 3);

    // Chosen through the level dialog: OK writes the choice.
    auto level = OtherDialog<CDifficultyLevelDialog>("level");
    level->OnLoad();
    m_Dialog->ShowDialog(m_Map, 0.0f);
    m_Dialog->OnChangeDifficultyClick();
    EXPECT_TRUE(level->IsInGame());
    EXPECT_EQ(level->GetSelectedLevel(), 3);
    level->OnCasualClick();
    level->OnOKClick();
    Run(0.2f);
    EXPECT_EQ(m_Dialog->GetPendingDifficultyLevel(), 0);
    EXPECT_EQ(m_Profile->GetDifficultyLevel(), 3) << "nothing written before OK";
    m_Dialog->OnOKClick();
    Run(0.2f);
    EXPECT_EQ(m_Profile->GetDifficultyLevel(), 0);
}
} // namespace
} // namespace ox::test
