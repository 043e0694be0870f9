// Working-thread cut scenes: entering one hands the chosen content's job to
// the project's per-frame poll, its end fires the entry's actions and may
// send the player to the content's first map; the bar shows the progress.

#include "Actions/ActionLogic.h"
#include "FunctionInfo/Function.h"
#include "FunctionInfo/Trigger.h"
#include "LogCapture.h"
#include "ProjectObjects/ProjectContent.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectSwitchFixture.h"
#include "RTTI/ValueText.h"
#include "RTTI/ValueTraits.h"
#include "Widgets/BaseProgressBar.h"

namespace ox
{
// Counts the actions fired from "OnJobCompleted".
class CJobCompletedProbe : public CActionLogic
{
    OX_RTTI_CLASS(CJobCompletedProbe, CActionLogic)
public:
    bool DoFireAction() override
    {
        ++s_Fired;
        return true;
    }
    static inline int s_Fired = 0;
};

OX_RTTI_IMPLEMENT(CJobCompletedProbe, "CJobCompletedProbe", 0)

bool CJobCompletedProbe::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class WorkingThreadTest : public test::ProjectSwitchFixture
{
protected:
    void SetUp() override
    {
        ProjectSwitchFixture::SetUp();
        CJobCompletedProbe::s_Fired = 0;
        m_Screen = Map<CProject_CutSceneWorkingThread>("loading", m_Project);
        m_Hierarchy->CreateObject("OnJobCompleted_1", CJobCompletedProbe::GetStaticTypeInfoRaw(), m_Screen);
        m_Other = Make<CProject_GameContent>("Other");
        Refer(*m_Main, "Startup Hierarchy", m_A);
    }

    // A load or save job started by a poll runs on a worker: it ends before
    // the fixture's project and services go.
    void TearDown() override
    {
        m_Main->WaitForAsyncTask();
        m_Other->WaitForAsyncTask();
        ProjectSwitchFixture::TearDown();
    }

    static void Refer(CRttiClass& object, const char* name, const std::shared_ptr<CRttiClass>& target)
    {
        std::string guid;
        rtti::ToText(target->GetGUID(), guid);
        ASSERT_TRUE(object.SetPropertyText("", name, guid)) << name;
    }

    void SetJobType(int type)
    {
        ASSERT_TRUE(m_Screen->SetPropertyText("", "Job Type", std::to_string(type)));
    }

    // The function the project's per-frame trigger drives on the content,
    // empty when it drives none.
    std::string PollOf(const std::shared_ptr<CProject_GameContent>& content) const
    {
        std::shared_ptr<CTrigger> trigger = m_Project->FindTrigger("UpdateWorkingThread");
        if (!trigger)
            return {};
        std::string found;
        for (size_t i = 0; i < trigger->GetConnectionCount(); ++i)
        {
            std::shared_ptr<FunctionBase> connection = trigger->GetConnection(i);
            if (connection && SameIdentity(connection->GetTarget(), content->GetGUID()))
                found += connection->GetFunctionName();
        }
        return found;
    }

    static size_t Listeners(const std::shared_ptr<CProject_GameContent>& content)
    {
        std::shared_ptr<CTrigger> trigger = content->FindTrigger("JobCompleted");
        return trigger ? trigger->GetConnectionCount() : 0;
    }

    std::shared_ptr<CProject_CutSceneWorkingThread> m_Screen;
    std::shared_ptr<CProject_GameContent> m_Other;
};

TEST_F(WorkingThreadTest, ANewGameScreenLoadsTheChosenContentAndThenGoesToItsStartupEntry)
{
    StartIn(m_Menu);
    Refer(*m_Screen, "Content", m_Other);
    ASSERT_TRUE(m_Screen->SetPropertyText("", "Force Go To Map After Load", "1"));
    m_Screen->SetJobContent(m_Main); // as the play-game action does
    m_Project->RequestSwitch(m_Screen, false);
    m_Project->UpdateProject(0.0);
    ASSERT_EQ(m_Project->GetCurrentMapEntry(), m_Screen);
    EXPECT_EQ(PollOf(m_Main), "PollAsyncLoading") << "the job content outranks \"Content\"";
    EXPECT_EQ(PollOf(m_Other), "");
    EXPECT_EQ(Listeners(m_Main), 1u);

    // Entering again connects nothing twice.
    m_Screen->OnEnter(nullptr);
    EXPECT_EQ(PollOf(m_Main), "PollAsyncLoading");
    EXPECT_EQ(Listeners(m_Main), 1u);

    // The next frame's poll starts the load job; once it has ended, the
    // following poll tells its completion.
    m_Project->UpdateProject(0.0);
    m_Main->WaitForAsyncTask();
    EXPECT_EQ(CJobCompletedProbe::s_Fired, 0);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(CJobCompletedProbe::s_Fired, 1);
    EXPECT_EQ(Listeners(m_Main), 0u) << "the sender is disconnected";
    EXPECT_FALSE(m_Screen->GetJobContent()) << "the job content is forgotten";
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_A);
    EXPECT_EQ(m_Project->GetCurrentGameContent(), m_Main);
}

TEST_F(WorkingThreadTest, ARequestedScreenStartsOnTheNextUpdateUnlessOneRuns)
{
    StartIn(m_Menu);
    Refer(*m_Screen, "Content", m_Main);
    auto second = Map<CProject_CutSceneWorkingThread>("bonus loading", m_Project);
    Refer(*second, "Content", m_Other);
    m_Project->RequestCutSceneWorkingThread(m_Screen);
    EXPECT_FALSE(m_Project->IsWorkingThreadRunning());
    m_Project->UpdateProject(0.0);
    ASSERT_EQ(m_Project->GetCurrentMapEntry(), m_Screen);
    EXPECT_TRUE(m_Project->IsWorkingThreadRunning());

    m_Project->RequestCutSceneWorkingThread(second);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_Screen) << "ignored while one runs";
    EXPECT_EQ(PollOf(m_Other), "");
}

TEST_F(WorkingThreadTest, WithoutAJobContentTheEndStaysOnTheScreen)
{
    StartIn(m_Menu);
    Refer(*m_Screen, "Content", m_Main);
    ASSERT_TRUE(m_Screen->SetPropertyText("", "Force Go To Map After Load", "1"));
    m_Screen->OnEnter(nullptr);
    EXPECT_EQ(PollOf(m_Main), "PollAsyncLoading");
    m_Main->FireTrigger("JobCompleted");
    EXPECT_EQ(CJobCompletedProbe::s_Fired, 1);
    m_Project->UpdateProject(0.0);
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), m_Menu)
        << "\"Force Go To Map After Load\" needs a job content";
}

TEST_F(WorkingThreadTest, ASaveScreenSavesTheContentBeingLeftEveryTime)
{
    SetJobType(CProject_CutSceneWorkingThread::SaveJob);
    Refer(*m_Screen, "Content", m_Other);
    m_Project->SetCurrentGameContent(m_Main);
    m_Screen->OnEnter(nullptr);
    EXPECT_EQ(m_Screen->GetContent(), m_Main);
    EXPECT_EQ(PollOf(m_Main), "PollAsyncSaving");
    EXPECT_EQ(PollOf(m_Other), "");

    m_Main->FireTrigger("JobCompleted");
    m_Project->SetCurrentGameContent(m_Other);
    m_Screen->OnEnter(nullptr);
    EXPECT_EQ(m_Screen->GetContent(), m_Other);
    EXPECT_EQ(PollOf(m_Other), "PollAsyncSaving");
}

TEST_F(WorkingThreadTest, WithoutAContentTheScreenWarnsAndCompletesAtOnce)
{
    // A save screen outside any game, and a load screen naming nothing.
    for (int type : {CProject_CutSceneWorkingThread::SaveJob, CProject_CutSceneWorkingThread::LoadJob})
    {
        SetJobType(type);
        CJobCompletedProbe::s_Fired = 0;
        test::ScopedLogCapture log;
        m_Screen->OnEnter(m_Main);
        auto warning = log.Find("Game content not found " + GuidToString(VELL_GUID()));
        ASSERT_TRUE(warning) << type;
        EXPECT_EQ(warning->letter, 'w');
        EXPECT_EQ(warning->verbosity, 1);
        EXPECT_EQ(CJobCompletedProbe::s_Fired, 1)
            << "the cut scene never waits for a job that does not exist";
        EXPECT_EQ(PollOf(m_Main), "");
    }

    // Another job type takes the content left behind, and connects nothing.
    SetJobType(5);
    CJobCompletedProbe::s_Fired = 0;
    test::ScopedLogCapture log;
    m_Screen->OnEnter(m_Main);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(CJobCompletedProbe::s_Fired, 0);
    EXPECT_EQ(PollOf(m_Main), "");
    EXPECT_EQ(Listeners(m_Main), 0u);
}

TEST_F(WorkingThreadTest, TheBarShowsTheRunningJobsProgressButNeverZero)
{
    auto bar = Make<CBaseProgressBar>("bar");
    Refer(*m_Screen, "Progress bar", bar);
    Refer(*m_Screen, "Content", m_Other);
    m_Screen->SetJobContent(m_Main);
    m_Main->SetProgress(0.25f);
    m_Other->SetProgress(0.75f);
    m_Screen->Update(0.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.25f) << "the job runs on the job content";

    m_Main->SetProgress(0.0f);
    m_Screen->Update(0.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.25f) << "a progress of 0 leaves the bar alone";

    m_Screen->SetJobContent(nullptr);
    m_Screen->Update(0.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.75f) << "without a job content, \"Content\"'s job";
}

TEST_F(WorkingThreadTest, AScreenOpenedForEditingForgetsItsContent)
{
    auto editing = CHierarchy::Create("editing", true);
    auto screen = std::dynamic_pointer_cast<CProject_CutSceneWorkingThread>(editing->CreateObject(
        "screen", CProject_CutSceneWorkingThread::GetStaticTypeInfoRaw(), editing->GetRoot()));
    ASSERT_TRUE(screen);
    Refer(*screen, "Content", m_Main);
    screen->OnLoad();
    std::string text;
    ASSERT_TRUE(screen->GetPropertyText("", "Content", text));
    EXPECT_EQ(text, GuidToString(VELL_GUID()));

    Refer(*m_Screen, "Content", m_Main);
    m_Screen->OnLoad();
    EXPECT_EQ(m_Screen->GetContent(), m_Main) << "a played project keeps it";
}
} // namespace
} // namespace ox
