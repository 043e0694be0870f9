// The frame entry points of a hierarchy (update with deferred removals, the
// update-cursor pool, pre-render and render, leaving a location, the
// optimisation pass, hidden dialogs), the fast-forward loop protection, and
// the hierarchy binder and root.

#include "HierarchyAndObjects/FFLoopProtect.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyBinder.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "LogCapture.h"
#include "RecordingGfxRenderer.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ox
{
// Every test object writes what happens to it into one journal.
std::vector<std::string>& FrameJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A root whose update runs a test's script.
class CFrameTestRoot : public CHierarchyRoot
{
    OX_RTTI_CLASS(CFrameTestRoot, CHierarchyRoot)
public:
    // The test drives the frame from here: the children are not walked.
    void Update(float deltaTime) override
    {
        FrameJournal().push_back("update root " + std::to_string(deltaTime));
        if (m_OnUpdate)
            m_OnUpdate();
    }
    void PreRender() override { FrameJournal().push_back("prerender root"); }
    void LeaveLocation() override
    {
        FrameJournal().push_back("leave root");
        CHierarchyRoot::LeaveLocation();
    }
    void OptimizeObject() override { FrameJournal().push_back("optimize root"); }
    std::function<void()> m_OnUpdate;
};

class CFrameTestObject : public CHierarchyObject, public IWidgetRole, public ISceneRenderRole
{
    OX_RTTI_CLASS(CFrameTestObject, CHierarchyObject)
public:
    void Deinitialize(uint32_t reason) override
    {
        FrameJournal().push_back("deinit " + GetName());
        CHierarchyObject::Deinitialize(reason);
    }
    void Update(float deltaTime) override
    {
        FrameJournal().push_back("update " + GetName() + " " + std::to_string(deltaTime));
    }
    void LeaveLocation() override { FrameJournal().push_back("leave " + GetName()); }
    void OptimizeObject() override { FrameJournal().push_back("optimize " + GetName()); }
    bool KeyboardKeyDown(int key) override { return Key("down", key); }
    bool KeyboardKeyUp(int key) override { return Key("up", key); }
    bool KeyboardChar(int character) override { return Key("char", character); }
    bool IsEnabled() const override { return true; }
    bool IsInputEnabled() const override { return true; }
    void MouseLeave() override { FrameJournal().push_back("mouse left " + GetName()); }
    void RenderGfxScene() override { FrameJournal().push_back("draw " + GetName()); }

    // The key code this object takes.
    int m_Takes = -1;

private:
    bool Key(const char* kind, int code)
    {
        FrameJournal().push_back(std::string(kind) + " " + GetName());
        return code == m_Takes;
    }
};

// A project that records hidden dialogs.
class CFrameTestOwner : public CHierarchyObject, public IHierarchyOwnerRole
{
    OX_RTTI_CLASS(CFrameTestOwner, CHierarchyObject)
public:
    void DeleteLater(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> FindTemplate(std::string_view, int) override { return nullptr; }
    std::shared_ptr<CHierarchy> GetDialogHierarchy() override { return nullptr; }
    void OnDialogOpened(bool) override {}
    void OnDialogHidden(bool noDialogOpen) override { m_Hidden.push_back(noDialogOpen); }
    bool IsFastForwarding() const override { return false; }
    void QueryGameSound(const std::string&) override {}
    bool PlayGameSound(const std::string&) override { return false; }

    std::vector<bool> m_Hidden;
};

// Runs for as many fast-forward steps as it is given.
class CFrameLoopObject : public CHierarchyObject
{
    OX_RTTI_CLASS(CFrameLoopObject, CHierarchyObject)
public:
    bool CanFastForward(float& time) override
    {
        time = m_Time;
        return m_Steps > 0;
    }
    void FastForward() override
    {
        --m_Steps;
        ++m_Taken;
    }
    int m_Steps = 0;
    int m_Taken = 0;
    float m_Time = 0.0f;
};

OX_RTTI_IMPLEMENT(CFrameTestRoot, "CFrameTestRoot", 0)
OX_RTTI_IMPLEMENT(CFrameTestObject, "CFrameTestObject", 0)
OX_RTTI_IMPLEMENT(CFrameTestOwner, "CFrameTestOwner", 0)
OX_RTTI_IMPLEMENT(CFrameLoopObject, "CFrameLoopObject", 0)

bool CFrameTestRoot::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFrameTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFrameTestOwner::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CFrameLoopObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using Journal = std::vector<std::string>;

class FrameEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        FrameJournal().clear();
        m_Scene = CHierarchy::Create("scene");
        m_Root = std::static_pointer_cast<CFrameTestRoot>(
            m_Scene->CreateObject("scene", CFrameTestRoot::GetStaticTypeInfoRaw(), nullptr));
        ASSERT_EQ(m_Scene->GetRootRaw(), m_Root.get());
    }

    void TearDown() override
    {
        SHierarchyServices& services = HierarchyServices();
        services.m_Renderer = nullptr;
        services.m_RendererStateOn = nullptr;
        services.m_RenderFrame = nullptr;
        services.m_EndCurrentComment = nullptr;
        services.m_RequestQuit = nullptr;
    }

    template <class T = CFrameTestObject>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                            const std::shared_ptr<CHierarchy>& hierarchy = nullptr)
    {
        const auto& in = hierarchy ? hierarchy : m_Scene;
        auto object = std::static_pointer_cast<T>(in->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
        EXPECT_TRUE(object) << name;
        return object;
    }

    std::shared_ptr<CHierarchy> m_Scene;
    std::shared_ptr<CFrameTestRoot> m_Root;
};

// ---- Update and deferred removals ------------------------------------------------

TEST_F(FrameEntryTest, RemovalsDuringAnUpdateWaitForItsEndAndGoDeepestFirst)
{
    auto a = Make("a", m_Root);
    auto b = Make("b", a);
    auto c = Make("c", b);
    auto x = Make("x", m_Root);
    auto y = Make("y", x);
    bool aliveDuringUpdate = true;
    m_Root->m_OnUpdate = [&]
    {
        EXPECT_TRUE(m_Scene->IsUpdating());
        m_Scene->RemoveObject(a);
        m_Scene->RemoveObject(c);
        m_Scene->RemoveObject(y);
        aliveDuringUpdate = m_Scene->FindObjectByGuid(a->GetGUID()) == a &&
                            m_Scene->FindObjectByGuid(c->GetGUID()) == c && a->IsAlive() && y->IsAlive();
    };
    const VELL_GUID aGuid = a->GetGUID();
    m_Scene->Update(0.25f);

    EXPECT_TRUE(aliveDuringUpdate);
    EXPECT_FALSE(m_Scene->IsUpdating());
    EXPECT_FALSE(m_Scene->FindObjectByGuid(aGuid));
    const Journal expected = {"update root 0.250000", "deinit c", "deinit y", "deinit b", "deinit a"};
    EXPECT_EQ(FrameJournal(), expected);
    EXPECT_TRUE(m_Scene->GetPendingRemovals().empty());
    EXPECT_EQ(m_Root->GetChildCount(), 1u);

    // The step and its sums.
    m_Root->m_OnUpdate = nullptr;
    m_Scene->Update(0.5f);
    EXPECT_FLOAT_EQ(m_Scene->GetLastTimeStep(), 0.5f);
    EXPECT_FLOAT_EQ(m_Scene->GetUpdateTime(), 0.75f);
    EXPECT_FLOAT_EQ(m_Scene->GetSecondUpdateTime(), 0.75f);
}

TEST_F(FrameEntryTest, AnUpdateInsideAnUpdateLeavesTheRemovalsToTheOuterOne)
{
    auto a = Make("a", m_Root);
    auto leaf = Make("leaf", m_Root);
    bool aliveAfterInner = false;
    m_Root->m_OnUpdate = [&]
    {
        m_Scene->RemoveObject(a);
        // What a fast forward started by an object's update does.
        m_Scene->Update(leaf, 0.0f);
        aliveAfterInner = a->IsAlive() && m_Scene->IsUpdating();
    };
    m_Scene->Update(0.1f);
    EXPECT_TRUE(aliveAfterInner);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_FALSE(m_Scene->IsUpdating());
}

TEST_F(FrameEntryTest, UpdateCursorsAreLentLastInFirstOut)
{
    SUpdateCursor* outer = m_Scene->LockUpdateQueue();
    SUpdateCursor* inner = m_Scene->LockUpdateQueue();
    EXPECT_NE(outer, inner);
    inner->m_Copied = true;
    inner->m_Copy.push_back(m_Root.get());
    inner->m_Position = 3;
    m_Scene->UnlockUpdateQueue(inner);
    SUpdateCursor* again = m_Scene->LockUpdateQueue();
    EXPECT_EQ(again, inner) << "reused without a new allocation";
    EXPECT_FALSE(again->m_Copied);
    EXPECT_TRUE(again->m_Copy.empty());
    EXPECT_EQ(again->m_Position, 0u);
    m_Scene->UnlockUpdateQueue(again);
    m_Scene->UnlockUpdateQueue(outer);
    EXPECT_EQ(m_Scene->GetUpdateCursorCount(), 2u);

    // A cursor returned out of order is reported, and the one still in use
    // is not lent a second time.
    SUpdateCursor* first = m_Scene->LockUpdateQueue();
    SUpdateCursor* second = m_Scene->LockUpdateQueue();
    {
        test::ScopedLogCapture log;
        m_Scene->UnlockUpdateQueue(first);
        EXPECT_EQ(log.Count("ASSERTION FAILED: inOrder && \"*m_NextFreeUpdateQueue == queue\""), 1u);
    }
    SUpdateCursor* third = m_Scene->LockUpdateQueue();
    EXPECT_NE(third, second);
    m_Scene->UnlockUpdateQueue(third);
    m_Scene->UnlockUpdateQueue(second);
    EXPECT_EQ(m_Scene->LockUpdateQueue(), second);
}

// ---- Pre-render and render -------------------------------------------------------------

class CRecordingController final : public IRenderController
{
public:
    void OnPreRenderStarted() override { FrameJournal().push_back("controller started"); }
    void OnPreRenderEnded() override { FrameJournal().push_back("controller ended"); }
    void OnRenderFinished() override { FrameJournal().push_back("controller finished"); }
};

TEST_F(FrameEntryTest, PreRenderAndRenderDrawTheRegisteredScenesInOrder)
{
    auto first = Make("first", m_Root);
    auto gone = Make("gone", m_Root);
    auto second = Make("second", m_Root);
    auto plain = m_Scene->CreateObject("plain", "CHierarchyObject", m_Root);
    m_Scene->RegisterObject(second);
    m_Scene->RegisterObject(gone);
    m_Scene->RegisterObject(plain);
    m_Scene->RegisterObject(first);
    m_Scene->RemoveObject(gone);
    gone.reset();
    FrameJournal().clear();
    m_Scene->SetRenderController(std::make_shared<CRecordingController>());

    // Without a renderer nothing happens.
    m_Scene->PreRenderAndRender();
    EXPECT_TRUE(FrameJournal().empty());

    CRecordingGfxRenderer renderer;
    SHierarchyServices& services = HierarchyServices();
    services.m_Renderer = &renderer;
    services.m_RendererStateOn = [] { FrameJournal().push_back("renderer on"); };
    services.m_RenderFrame = []
    {
        FrameJournal().push_back("render frame");
        return 42u;
    };
    CHierarchy::SFrameTiming timing;
    m_Scene->PreRenderAndRender(timing);
    const Journal expected = {"renderer on", "controller started", "prerender root", "controller ended",
                              "draw second", "draw first",         "render frame",   "controller finished"};
    EXPECT_EQ(FrameJournal(), expected);
    EXPECT_EQ(timing.m_RenderCount, 42u);

    m_Scene->UnregisterObject(*second);
    FrameJournal().clear();
    m_Scene->PreRenderAndRender();
    EXPECT_EQ(std::count(FrameJournal().begin(), FrameJournal().end(), "draw second"), 0);
    EXPECT_EQ(std::count(FrameJournal().begin(), FrameJournal().end(), "draw first"), 1);
}

// ---- Location, optimisation, dialogs ----------------------------------------------

TEST_F(FrameEntryTest, LeavingALocationClosesDialogsTellsTheHoveredWidgetAndEveryObject)
{
    auto a = Make("a", m_Root);
    Make("b", a);
    Make("c", m_Root);
    auto widget = Make("widget", m_Root);
    m_Scene->SetHoveredWidget(widget);
    int comments = 0;
    HierarchyServices().m_EndCurrentComment = [&](bool immediate, bool second)
    {
        EXPECT_TRUE(immediate);
        EXPECT_FALSE(second);
        ++comments;
    };

    {
        test::ScopedLogCapture log;
        m_Scene->LeaveLocation();
        EXPECT_TRUE(FrameJournal().empty()) << "never entered: nothing happens";
        EXPECT_EQ(comments, 0);
        EXPECT_EQ(log.Count("No dialog to close"), 0u);
    }

    m_Scene->EnterLocation();
    test::ScopedLogCapture log;
    m_Scene->LeaveLocation();
    const Journal expected = {"mouse left widget", "leave root", "leave a",
                              "leave b",           "leave c",    "leave widget"};
    EXPECT_EQ(FrameJournal(), expected);
    EXPECT_EQ(log.Count("No dialog to close"), 1u);
    EXPECT_EQ(comments, 1);
    EXPECT_FALSE(m_Scene->GetHoveredWidget());
    EXPECT_FALSE(m_Scene->IsInLocation());
}

TEST_F(FrameEntryTest, OptimizingVisitsParentsBeforeChildren)
{
    auto a = Make("a", m_Root);
    Make("b", a);
    Make("c", m_Root);
    m_Scene->OptimizeObjects();
    const Journal expected = {"optimize root", "optimize a", "optimize b", "optimize c"};
    EXPECT_EQ(FrameJournal(), expected);
}

TEST_F(FrameEntryTest, AHiddenDialogLeavesTheStackAndTellsTheProject)
{
    auto projectHierarchy = CHierarchy::Create("project");
    auto owner = std::static_pointer_cast<CFrameTestOwner>(
        projectHierarchy->CreateObject("project", CFrameTestOwner::GetStaticTypeInfoRaw(), nullptr));
    m_Scene->SetOwner(owner);
    auto first = Make("first", m_Root);
    auto second = Make("second", m_Root);
    m_Scene->DoShowDialog(first, 0.0f, true);
    m_Scene->DoShowDialog(second, 0.0f, true);

    m_Scene->OnDialogHidden(*m_Root);
    EXPECT_TRUE(owner->m_Hidden.empty()) << "not open: nobody is told";
    m_Scene->OnDialogHidden(*first);
    m_Scene->OnDialogHidden(*second);
    m_Scene->OnDialogHidden(*second);
    EXPECT_EQ(owner->m_Hidden, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_Scene->GetOpenDialogCount(), 0u);
}

// ---- Fast-forward loop protection -------------------------------------------------

TEST_F(FrameEntryTest, AFastForwardSettlingOnItsLastAllowedStepEndsNormally)
{
    auto settles = Make<CFrameLoopObject>("settles", m_Root);
    settles->m_Steps = 1999;
    bool quit = false;
    HierarchyServices().m_RequestQuit = [&](const char*) { quit = true; };
    m_Scene->FastForward(0x20);
    EXPECT_EQ(settles->m_Taken, 1999);
    EXPECT_FALSE(quit);
    EXPECT_FALSE(m_Scene->IsFastForwardLocked());
}

TEST_F(FrameEntryTest, AFastForwardThatNeverSettlesReportsTheLastCandidatesOnly)
{
    auto group = m_Scene->CreateObject("group", "CHierarchyObject", m_Root);
    auto first = Make<CFrameLoopObject>("first", group);
    auto later = Make<CFrameLoopObject>("later", m_Root);
    auto second = Make<CFrameLoopObject>("second", m_Root);
    first->m_Steps = second->m_Steps = 1000000;
    later->m_Steps = 1;
    later->m_Time = 5.0f;
    bool quit = false;
    HierarchyServices().m_RequestQuit = [&](const char*) { quit = true; };
    test::ScopedLogCapture log;
    m_Scene->FastForward(0x20);

    EXPECT_TRUE(quit);
    EXPECT_TRUE(m_Scene->IsFastForwardLocked());
    EXPECT_EQ(first->m_Taken, 1999);
    EXPECT_EQ(second->m_Taken, 1999);
    EXPECT_EQ(later->m_Taken, 0);
    std::vector<std::string> lines;
    for (const test::LogEntry& entry : log.Entries())
    {
        if (entry.function == "FFLoopProtect::ReportError")
            lines.push_back(std::string(1, entry.letter) + " " + entry.message);
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(2), "Fast forward loop detected - forcing application quit!");
    EXPECT_EQ(lines[1].substr(2), "Fast forward list for this loop:");
    EXPECT_EQ(lines[2].substr(2), "   [000] - scene.group.first");
    EXPECT_EQ(lines[3].substr(2), "   [001] - scene.second");
    EXPECT_NE(lines[0][0], lines[1][0]) << "the heading and the list are warnings";
    EXPECT_EQ(lines[1][0], lines[2][0]);

    m_Scene->FastForward(0x20);
    EXPECT_EQ(first->m_Taken, 1999) << "the hierarchy never fast-forwards again";
}

TEST_F(FrameEntryTest, TheLoopReportSkipsObjectsThatDied)
{
    auto first = Make("first", m_Root);
    auto dead = Make("dead", m_Root);
    auto third = Make("third", m_Root);
    std::vector<std::weak_ptr<CHierarchyObject>> list = {first, dead, third};
    m_Scene->RemoveObject(dead);
    dead.reset();
    test::ScopedLogCapture log;
    FFLoopProtect::ReportError(list);
    EXPECT_EQ(log.Count("   [000] - scene.first"), 1u);
    EXPECT_EQ(log.Count("   [001] - scene.third"), 1u);
    EXPECT_EQ(log.Entries().size(), 4u);
}

// ---- Binder and root ------------------------------------------------------------------

TEST_F(FrameEntryTest, ABinderForwardsKeysToEveryObjectOfItsHierarchy)
{
    auto binder = std::static_pointer_cast<CHierarchyBinder>(
        m_Scene->CreateObject("binder", "CHierarchyBinder", m_Root));
    auto bound = CHierarchy::Create("bound");
    auto a = Make("a", nullptr, bound);
    Make("b", a, bound);
    auto c = Make("c", nullptr, bound);
    a->m_Takes = 7;
    c->m_Takes = 9;
    binder->BindHierarchy(bound);

    struct SCase
    {
        std::function<bool()> forward;
        const char* kind;
        bool taken;
    };
    const SCase cases[] = {
        {[&] { return binder->KeyboardKeyDown(7); }, "down", true},
        {[&] { return binder->KeyboardKeyUp(9); }, "up", true},
        {[&] { return binder->KeyboardChar(1); }, "char", false},
    };
    for (const SCase& entry : cases)
    {
        FrameJournal().clear();
        EXPECT_EQ(entry.forward(), entry.taken) << entry.kind;
        const std::string kind = entry.kind;
        // The root is a plain hierarchy root; every other object is asked,
        // also after one took the key.
        EXPECT_EQ(FrameJournal(), (Journal{kind + " a", kind + " b", kind + " c"})) << kind;
    }
}

TEST_F(FrameEntryTest, APausedBinderUpdatesItsHierarchyByZero)
{
    auto binder = std::static_pointer_cast<CHierarchyBinder>(
        m_Scene->CreateObject("binder", "CHierarchyBinder", m_Root));
    auto bound = CHierarchy::Create("bound");
    auto boundRoot = std::static_pointer_cast<CFrameTestRoot>(
        bound->CreateObject("bound", CFrameTestRoot::GetStaticTypeInfoRaw(), nullptr));
    binder->BindHierarchy(bound);
    binder->SetPaused(true);
    binder->Update(0.5f);
    EXPECT_EQ(FrameJournal(), (Journal{"update root 0.000000"}));
    EXPECT_FLOAT_EQ(bound->GetLastTimeStep(), 0.0f);

    // Pre-rendering an empty bound hierarchy makes no root for it.
    auto empty = CHierarchy::Create("empty");
    binder->BindHierarchy(empty);
    binder->PreRender();
    EXPECT_TRUE(empty->IsEmpty());
}

TEST_F(FrameEntryTest, ABinderReleasesOnlyItsOwnHierarchy)
{
    auto binder = std::static_pointer_cast<CHierarchyBinder>(
        m_Scene->CreateObject("binder", "CHierarchyBinder", m_Root));
    auto bound = CHierarchy::Create("bound");
    binder->BindHierarchy(bound);
    binder->ReleaseBoundHierarchy(CHierarchy::Create("other"));
    EXPECT_EQ(binder->GetBoundHierarchy(), bound);
    binder->ReleaseBoundHierarchy(bound);
    EXPECT_FALSE(binder->GetBoundHierarchy());
    EXPECT_FALSE(binder->KeyboardKeyDown(1));
}

TEST_F(FrameEntryTest, ARootGivenAParentComplainsAndTakesIt)
{
    auto other = Make("other", m_Root);
    test::ScopedLogCapture log;
    m_Root->SetParent(other);
    EXPECT_EQ(log.Count("Root can't have parent!"), 1u);
    EXPECT_EQ(m_Root->GetParentRaw(), other.get());
    m_Root->SetParent(nullptr);
}
} // namespace
} // namespace ox
