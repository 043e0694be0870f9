// The options dialog and the profile manager on a started engine core (null
// renderer, null audio): the project hands itself to the profile manager and
// gets the temporary "__default" profile, and the dialog reads and sets the
// core's own sound manager, renderer, cursor and device preset.

#include "Audio/SoundManager.h"
#include "BuildSettings/BuildSettingsServices.h"
#include "Core/Vell.h"
#include "CoreTestSupport.h"
#include "Cursor/ICursor.h"
#include "GameDialogs/OptionsDialog.h"
#include "GameDialogs/OptionsServices.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "Interfaces/GfxRenderer.h"
#include "LogCapture.h"
#include "Platform/Host.h"
#include "Profile/Profile.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectServices.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "Widgets/Checkbox.h"
#include "Widgets/ScrollBar.h"

#include <gtest/gtest.h>

namespace ox
{
namespace
{
class OptionsProfilesCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Params = m_Folder.MakeStartupParams(&m_Host);
        m_Params.m_DeviceName = "windows_1080p";
    }

    void TearDown() override
    {
        m_Dialog.reset();
        m_Project.reset();
        if (m_Dialogs)
            m_Dialogs->Finalize(1);
        m_Dialogs.reset();
        m_ProjectHierarchy.reset();
        CVell::Finalize();
    }

    void Start()
    {
        CVell* core = nullptr;
        ASSERT_NE(StartCore(core, m_Params), nullptr);
        m_Core = core;
        m_Profiles = CProfileManager::GetInstance();
        ASSERT_TRUE(m_Profiles);
    }

    // A project object in a hierarchy of the core (edit mode or not).
    void MakeProject(bool editMode = false)
    {
        m_ProjectHierarchy = m_Core->CreateHierarchy("project", editMode);
        m_Project = std::dynamic_pointer_cast<CProject>(
            m_ProjectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_TRUE(m_Project);
    }

    // The options dialog in a dialog hierarchy of the project.
    void MakeDialog()
    {
        m_Dialogs = m_Core->CreateHierarchy("dialogs");
        m_Dialogs->SetOwner(m_Project);
        m_Project->SetDialogHierarchy(m_Dialogs);
        m_Dialog = std::dynamic_pointer_cast<COptionsDialog>(
            m_Dialogs->CreateObject("options", COptionsDialog::GetStaticTypeInfoRaw(), m_Dialogs->GetRoot()));
        ASSERT_TRUE(m_Dialog);
    }

    template <class T> std::shared_ptr<T> Control(const char* key, const std::string& name)
    {
        auto control =
            std::dynamic_pointer_cast<T>(m_Dialogs->CreateObject(name, T::GetStaticTypeInfoRaw(), m_Dialog));
        EXPECT_TRUE(control);
        EXPECT_TRUE(m_Dialog->SetPropertyText("", key, GuidToString(control->GetGUID()))) << key;
        return control;
    }

    test::CGameFolder m_Folder;
    BaseHost<> m_Host;
    SStartupParams m_Params;
    CVell* m_Core = nullptr;
    std::shared_ptr<CProfileManager> m_Profiles;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Dialogs;
    std::shared_ptr<COptionsDialog> m_Dialog;
};

TEST_F(OptionsProfilesCoreTest, TheProjectHandsItselfOverAndGetsTheDefaultProfileBeforeLoadingProfiles)
{
    Start();
    EXPECT_FALSE(m_Profiles->GetProject());
    EXPECT_FALSE(m_Profiles->GetActiveProfile());

    // An editor's project is not handed over.
    MakeProject(true);
    EXPECT_FALSE(m_Profiles->GetProject());
    EXPECT_FALSE(m_Profiles->GetTemporaryProfile());
    m_Project.reset();
    m_ProjectHierarchy.reset();

    MakeProject();
    EXPECT_EQ(m_Profiles->GetProject(), m_Project);
    const std::shared_ptr<CProfile> temporary = m_Profiles->GetTemporaryProfile();
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->GetName(), "__default");
    EXPECT_TRUE(temporary->IsTemporary());
    EXPECT_EQ(m_Profiles->GetActiveProfile(), temporary) << "a temporary profile becomes active at once";
    EXPECT_EQ(m_Profiles->GetProfileCount(), 0);
    EXPECT_EQ(m_Profiles->GetActiveProfileIndex(), -1);
    EXPECT_EQ(m_Profiles->GetLoadCount(), 0) << "profiles load with the project, not before";

    // Loading the project hands over its names, then loads the profiles.
    ASSERT_TRUE(m_Project->SetPropertyText("", "Game name", "Lanterns"));
    test::ScopedLogCapture log;
    m_Project->LoadProject();
    m_Project->WaitForLoading();
    EXPECT_EQ(m_Profiles->GetGameName(), "Lanterns");
    EXPECT_EQ(m_Profiles->GetLoadCount(), 1);
    EXPECT_EQ(log.Count("ProfileManager: Loading profiles..."), 1u);

    // A player's profile joins the list; the temporary one stays outside it.
    const std::shared_ptr<CProfile> ann = m_Profiles->CreateNewProfile("Ann", false);
    ASSERT_TRUE(ann);
    m_Profiles->SetActiveProfile(ann);
    EXPECT_EQ(m_Profiles->GetActiveProfileIndex(), 0);
    EXPECT_EQ(m_Profiles->GetProfileCount(), 1);

    // The project's save points save the profile set.
    const int32_t saves = m_Profiles->GetSaveCount();
    ProjectServices().m_SaveProfiles();
    EXPECT_EQ(m_Profiles->GetSaveCount(), saves + 1);

    // The manager holds the project weakly.
    std::weak_ptr<CProject> project = m_Project;
    m_Project.reset();
    m_ProjectHierarchy->Finalize(1);
    m_ProjectHierarchy.reset();
    EXPECT_TRUE(project.expired());
    EXPECT_FALSE(m_Profiles->GetProject());
}

TEST_F(OptionsProfilesCoreTest, TheDialogTakesSetsAndRestoresTheCoresOwnValues)
{
    Start();
    MakeProject();
    MakeDialog();
    const std::shared_ptr<CSoundManager> sounds = m_Core->GetSoundManager();
    auto* renderer = dynamic_cast<CGfxRenderer*>(m_Core->GetRenderer().get());
    const std::shared_ptr<ICursor> cursor = m_Core->GetCursor();
    ASSERT_TRUE(sounds);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(cursor);
    const std::shared_ptr<CProfile> ann = m_Profiles->CreateNewProfile("Ann", false);
    m_Profiles->SetActiveProfile(ann);

    auto sound = Control<CScrollBar>("Sound volume scrollbar", "sound");
    auto voice = Control<CScrollBar>("Voiceovers volume scrollbar", "voice");
    auto gamma = Control<CScrollBar>("Gamma scrollbar", "gamma");
    gamma->SetRange(0.5f, 2.0f);
    auto scale = Control<CScrollBar>("RenderScale scrollbar", "scale");
    scale->SetRange(0.5f, 2.0f);
    auto custom = Control<CCheckbox>("Cursor checkbox", "cursor");
    auto hd = Control<CCheckbox>("HD Checkbox", "hd");
    m_Dialog->OnLoad();
    EXPECT_FALSE(hd->IsVisibleLocal()) << "the table knows HD presets, but no build offers one";

    // Showing takes the engine's values.
    sounds->SetMasterVolume(0.4f);
    sounds->SetVoiceoverMasterVolume(0.3f);
    renderer->SetGamma(1.3f);
    renderer->SetRenderScale(0.8f);
    cursor->SetUseCustomPreset(false);
    m_Dialog->Show();
    EXPECT_FLOAT_EQ(sound->GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(voice->GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(gamma->GetValue(), 1.3f);
    EXPECT_FLOAT_EQ(scale->GetValue(), 0.8f);
    EXPECT_FALSE(custom->IsChecked());

    // Moving a control applies it at once and stores it in the profile.
    sound->SetValue(0.2f);
    voice->SetValue(0.6f);
    gamma->SetValue(1.6f);
    scale->SetValue(1.5f);
    custom->SetChecked(true);
    EXPECT_FLOAT_EQ(sounds->GetMasterVolume(), 0.2f);
    EXPECT_FLOAT_EQ(ann->GetSoundVolume(), 0.2f);
    EXPECT_FLOAT_EQ(sounds->GetVoiceoverMasterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 1.6f);
    EXPECT_FLOAT_EQ(ann->GetGamma(), 1.6f);
    EXPECT_FLOAT_EQ(renderer->GetRenderScale(), 1.5f);
    EXPECT_FLOAT_EQ(ann->GetRenderScale(), 1.5f);
    EXPECT_TRUE(cursor->IsCustomPresetUsed());
    EXPECT_TRUE(ann->IsCustomCursor());

    // Cancel restores volumes and cursor; gamma and render scale belong to
    // their sub-dialogs, whose cancel restores them.
    m_Dialog->OnCancel();
    EXPECT_FLOAT_EQ(sounds->GetMasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(ann->GetSoundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(sounds->GetVoiceoverMasterVolume(), 0.3f);
    EXPECT_FALSE(cursor->IsCustomPresetUsed());
    EXPECT_FALSE(ann->IsCustomCursor());
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 1.6f);
    EXPECT_FLOAT_EQ(renderer->GetRenderScale(), 1.5f);
    m_Dialog->OnCancelGamma();
    m_Dialog->OnRenderScaleCancel();
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 1.3f);
    EXPECT_FLOAT_EQ(renderer->GetRenderScale(), 0.8f);

    // OK keeps the new values and saves the profiles.
    m_Dialog->Show();
    sound->SetValue(0.9f);
    custom->SetChecked(true);
    const int32_t saves = m_Profiles->GetSaveCount();
    m_Dialog->OnAccept();
    EXPECT_FLOAT_EQ(sounds->GetMasterVolume(), 0.9f);
    EXPECT_FLOAT_EQ(ann->GetSoundVolume(), 0.9f);
    EXPECT_TRUE(cursor->IsCustomPresetUsed());
    EXPECT_EQ(m_Profiles->GetSaveCount(), saves + 1);
}

TEST_F(OptionsProfilesCoreTest, WithoutABuildNoHDIsOfferedAndTheCurrentPresetIsTheDevices)
{
    Start();
    const SOptionsServices& options = OptionsServices();
    ASSERT_TRUE(options.m_CurrentDevicePreset);
    const SDevicePreset* preset = options.m_CurrentDevicePreset();
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->m_Name, "windows_1080p");
    ASSERT_TRUE(options.m_CurrentHDState);
    EXPECT_FALSE(options.m_CurrentHDState()) << "no build: no HD resources";
    EXPECT_FALSE(IsHDOptionAvailable()) << "the preset table has HD presets, the build none";
    EXPECT_FALSE(IsHDSupported());
    CVell::Finalize();

    // Without a current device there is no preset.
    m_Params.m_DeviceName = "no such device";
    Start();
    EXPECT_EQ(OptionsServices().m_CurrentDevicePreset(), nullptr);
}

TEST_F(OptionsProfilesCoreTest, TheRestartNoticeComparesTheHDChoiceWithWhatTheCoreStartedWith)
{
    // A start-up project lets the build system offer its default build, whose
    // resources support the HD presets; the player had HD switched off.
    ASSERT_TRUE(test::EnsureRegistered());
    Start();
    {
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create("project");
        ASSERT_TRUE(hierarchy->CreateObject("game", "CProject", nullptr));
        ASSERT_TRUE(hierarchy->Save("talvoren.vellproject", m_Folder.GetGame().string()));
        hierarchy->Finalize(1);
    }
    CVell::Finalize();
    m_Params.m_ConfigOverrides = {{"STARTUP_PROJECT", "talvoren.vellproject"}};
    m_Params.m_SimulatedBuild = "default";
    CProfileManager::CreateInstance();
    CProfileManager::GetInstance()->SetHDEnabled(false);
    Start();
    EXPECT_FALSE(m_Core->IsHDActive());
    MakeProject();
    MakeDialog();
    auto hd = Control<CCheckbox>("HD Checkbox", "hd");
    auto restart = Control<CCheckbox>("Need Restart Info", "restart");
    m_Dialog->OnLoad();
    m_Dialog->Show();
    EXPECT_TRUE(hd->IsVisibleLocal());
    EXPECT_FALSE(hd->IsChecked());
    EXPECT_FALSE(restart->IsVisibleLocal()) << "the choice matches the running game";

    hd->SetChecked(true);
    EXPECT_TRUE(m_Profiles->IsHDEnabled());
    EXPECT_TRUE(restart->IsVisibleLocal());
    hd->SetChecked(false);
    EXPECT_FALSE(restart->IsVisibleLocal());
}
} // namespace
} // namespace ox
