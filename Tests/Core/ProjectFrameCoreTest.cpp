// The project's frame on a started engine core (null renderer, null audio):
// frames of the main-thread dispatch, the project update and its render, with
// a requested map switch carried out between two maps.

#include "Core/InGameConsole.h"
#include "Core/Reporting.h"
#include "Core/StartupParams.h"
#include "Core/Vell.h"
#include "CoreTestSupport.h"
#include "FeaturePack/IDashboardService.h"
#include "FeaturePack/IFeaturePack.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "HierarchyAndObjects/HierarchyObject2D.h"
#include "Input/ActiveWidgetsFilter.h"
#include "Input/IInput.h"
#include "Input/IWidgetsInputManager.h"
#include "LogCapture.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Host.h"
#include "Profile/ProfileManager.h"
#include "ProjectObjects/MapRecord.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectEntries.h"
#include "ProjectObjects/ProjectServices.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ox
{
// Notes where a frame pre-renders it: the point at which a scene adds its
// render pass.
class CPreRenderProbe : public CHierarchyObject
{
    OX_RTTI_CLASS(CPreRenderProbe, CHierarchyObject)
public:
    static std::vector<std::string>& Order()
    {
        static std::vector<std::string> order;
        return order;
    }
    void PreRender() override
    {
        Order().push_back(GetName());
        CHierarchyObject::PreRender();
    }
};

OX_RTTI_IMPLEMENT(CPreRenderProbe, "CPreRenderProbe", 0)

bool CPreRenderProbe::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::atomic<uint32_t> s_Now{1000};
uint32_t FrameClock()
{
    return s_Now.load();
}

class CFrameHost final : public BaseHost<>
{
public:
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

class ProjectFrameCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Util::SetTimeSource(&FrameClock);
        m_Params = m_Folder.MakeStartupParams(&m_Host);
        CVell* core = nullptr;
        ASSERT_NE(StartCore(core, m_Params), nullptr);
        m_Core = core;

        m_ProjectHierarchy = m_Core->CreateHierarchy("project");
        m_Project = std::dynamic_pointer_cast<CProject>(
            m_ProjectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_TRUE(m_Project);
        m_Structure = m_Core->CreateHierarchy("structure");
        auto binder = std::dynamic_pointer_cast<CHierarchyBinder>(m_Structure->CreateObject(
            "currHier", CHierarchyBinder::GetStaticTypeInfoRaw(), m_Structure->GetRoot()));
        ASSERT_TRUE(binder);
        m_Project->SetStructureHierarchy(m_Structure, binder);
    }

    void TearDown() override
    {
        m_Project.reset();
        m_ProjectHierarchy.reset();
        m_Structure.reset();
        CVell::Finalize();
        Util::SetTimeSource(nullptr);
    }

    // A map entry of the project whose loaded map holds count 2-D objects.
    std::shared_ptr<CProject_Location> Map(const char* name, int count)
    {
        auto entry = std::dynamic_pointer_cast<CProject_Location>(
            m_ProjectHierarchy->CreateObject(name, CProject_Location::GetStaticTypeInfoRaw(), m_Project));
        SMapRecord record;
        record.m_Hierarchy = m_Core->CreateHierarchy(name);
        for (int i = 0; i < count; ++i)
            record.m_Hierarchy->CreateObject("o" + std::to_string(i),
                                             CHierarchyObject2D::GetStaticTypeInfoRaw(),
                                             record.m_Hierarchy->GetRoot());
        m_Project->AddMapRecord(entry, record);
        return entry;
    }

    // One frame of 16 ms, as the host's main loop runs it.
    void Frame()
    {
        s_Now += 16;
        DispatchQueue::Dispatch();
        m_Project->UpdateProject(0.016);
        m_Project->RenderProject();
    }

    test::CGameFolder m_Folder;
    CFrameHost m_Host;
    SStartupParams m_Params;
    CVell* m_Core = nullptr;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Structure;
};

TEST_F(ProjectFrameCoreTest, FramesRunAndARequestedSwitchLandsOnTheNextMap)
{
    auto first = Map("first", 50);
    auto second = Map("second", 50);
    m_Project->SetCurrentMapEntry(first);
    for (int i = 0; i < 3; ++i)
        Frame();

    test::ScopedLogCapture log;
    m_Project->RequestSwitch(second, false);
    Frame();
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), second);
    EXPECT_EQ(log.Count("Starting switch map"), 1u);
    EXPECT_EQ(log.Count("Switch done!"), 1u);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(m_Project->GetCurrentMapEntry(), second) << "the switch is made once";
}
// A console that takes every key and records it.
class CKeyConsole final : public IInGameConsole
{
public:
    void Shutdown() override {}
    bool OnKeyDown(int key, uint32_t) override
    {
        m_Keys.push_back(key);
        return true;
    }
    void OnChar(uint32_t character) override { m_Chars.push_back(character); }
    std::vector<int> m_Keys;
    std::vector<uint32_t> m_Chars;
};

// A feature pack whose dashboard keeps the callback it is given.
class CDashboard final : public IDashboardService
{
public:
    void SetOnShowMainMenuCallback(std::function<void()> callback) override
    {
        m_Callback = std::move(callback);
    }
    std::function<void()> m_Callback;
};

class CDashboardPack final : public IFeaturePack
{
public:
    std::shared_ptr<IReportingService> GetReportingService() override { return {}; }
    std::shared_ptr<IDashboardService> GetDashboardService() override { return m_Dashboard; }
    std::shared_ptr<CDashboard> m_Dashboard = std::make_shared<CDashboard>();
};

// The core fills what the project asks of the engine: loading hands the game
// to the profile manager and makes the project the Insert-key listener of
// the widgets input, whose keys and characters reach the console; the
// project's Deinitialize withdraws the listener; the filter's switch follows
// the project.
TEST_F(ProjectFrameCoreTest, TheProjectsServicesReachTheEngine)
{
    CKeyConsole console;
    IInGameConsole::Set(&console);
    ASSERT_TRUE(m_Project->SetPropertyText("", "Game name", "Lanterns"));
    m_Project->LoadProject();
    m_Project->WaitForLoading();
    const std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    EXPECT_EQ(profiles->GetGameName(), "Lanterns");
    EXPECT_EQ(profiles->GetProfileVariant(), "CE");

    const std::shared_ptr<IWidgetsInputManager> widgets = m_Core->GetInput()->GetWidgetsInputManager();
    ASSERT_TRUE(widgets);
    m_Project->LoadProject(); // a second load registers no second listener
    m_Project->WaitForLoading();
    widgets->OnKeyDown(22, 0);
    widgets->OnChar('x');
    EXPECT_EQ(console.m_Keys, std::vector<int>{22});
    EXPECT_EQ(console.m_Chars, std::vector<uint32_t>{'x'});
    m_Project->Deinitialize(0);
    widgets->OnKeyDown(22, 0);
    EXPECT_EQ(console.m_Keys.size(), 1u) << "no listener after Deinitialize";
    IInGameConsole::Set(nullptr);

    auto* filter = dynamic_cast<CActiveWidgetsFilter*>(widgets->GetActiveWidgetsFilter());
    ASSERT_NE(filter, nullptr);
    ProjectServices().m_SetActiveWidgetFilterMode(1);
    EXPECT_TRUE(filter->IsForceNoFilter());
    ProjectServices().m_ClearFilterSwitchFlag();
    EXPECT_FALSE(filter->IsForceNoFilter());

    // A dashboard entry hands the pack's dashboard its main-menu callback.
    auto pack = std::make_shared<CDashboardPack>();
    SetCoreFeaturePack(pack);
    ASSERT_TRUE(
        m_ProjectHierarchy->CreateObject("dashboard", CProject_Dashboard::GetStaticTypeInfoRaw(), m_Project));
    EXPECT_TRUE(pack->m_Dashboard->m_Callback);
    SetCoreFeaturePack(nullptr);
}

TEST_F(ProjectFrameCoreTest, TheProjectHierarchyIsDrawnOverTheStructureInTheSameFrame)
{
    // Shown dialogs live in the project hierarchy's dialogs scene; the frame
    // must reach it after the structure (and so the map) to draw it on top.
    m_Project->SetCurrentMapEntry(Map("first", 1));
    ASSERT_TRUE(m_Structure->CreateObject("structure", CPreRenderProbe::GetStaticTypeInfoRaw(),
                                          m_Structure->GetRoot()));
    ASSERT_TRUE(m_ProjectHierarchy->CreateObject("dialogs", CPreRenderProbe::GetStaticTypeInfoRaw(),
                                                 m_ProjectHierarchy->GetRoot()));
    CPreRenderProbe::Order().clear();
    Frame();
    EXPECT_EQ(CPreRenderProbe::Order(), (std::vector<std::string>{"structure", "dialogs"}));
    CPreRenderProbe::Order().clear();
    Frame();
    EXPECT_EQ(CPreRenderProbe::Order().size(), 2u) << "once each per frame";
}
} // namespace
} // namespace ox
