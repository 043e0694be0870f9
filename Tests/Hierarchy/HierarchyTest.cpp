// The hierarchy container: creation and names, roots, paths, removal and
// its deferred order, the life-cycle walks, hit tests, dialogs, locations and
// fast forward.

#include "HierarchyAndObjects/Hierarchy.h"
#include "GameObjects/Dialog.h"
#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "HierarchyAndObjects/HierarchyRoot.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ScopeStopwatch.h"
#include "LogCapture.h"
#include "ProjectObjects/Project.h"
#include "ProjectObjects/ProjectContent.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"
#include "Widgets/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
// Records its life-cycle steps into a shared journal.
class CLifeTestObject : public CHierarchyObject
{
    OX_RTTI_CLASS(CLifeTestObject, CHierarchyObject)
public:
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }
    void Construct() override
    {
        Journal().push_back("construct " + GetName());
        CHierarchyObject::Construct();
    }
    void BeginPlay() override
    {
        Journal().push_back("begin " + GetName());
        if (m_CallSuper)
            CHierarchyObject::BeginPlay();
    }
    void EndPlay(uint32_t reason) override
    {
        Journal().push_back("end " + GetName());
        CHierarchyObject::EndPlay(reason);
    }
    void Deinitialize(uint32_t reason) override
    {
        Journal().push_back("deinit " + GetName());
        CHierarchyObject::Deinitialize(reason);
    }
    bool m_CallSuper = true;
};

OX_RTTI_IMPLEMENT(CLifeTestObject, "CLifeTestObject", 0)

bool CLifeTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Something that runs for a while and can be finished at once.
class CFastForwardTestObject : public CHierarchyObject
{
    OX_RTTI_CLASS(CFastForwardTestObject, CHierarchyObject)
public:
    static std::vector<std::string>& Finished()
    {
        static std::vector<std::string> finished;
        return finished;
    }
    bool CanFastForward(float& time) override
    {
        time = m_Remaining;
        return m_Running;
    }
    void FastForward() override
    {
        m_Running = false;
        Finished().push_back(GetName());
        if (m_Restart)
            m_Running = true;
    }
    float m_Remaining = 0.0f;
    bool m_Running = false;
    bool m_Restart = false;
};

OX_RTTI_IMPLEMENT(CFastForwardTestObject, "CFastForwardTestObject", 0)

bool CFastForwardTestObject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class HierarchyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        CLifeTestObject::Journal().clear();
        CFastForwardTestObject::Finished().clear();
        m_Scene = CHierarchy::Create("scene");
    }

    std::shared_ptr<CHierarchyObject> Make(const std::string& name,
                                           const std::string& cls = "CHierarchyObject",
                                           const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return m_Scene->CreateObject(name, cls, parent);
    }

    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent)
    {
        return std::static_pointer_cast<T>(m_Scene->CreateObject(name, T::GetStaticTypeInfoRaw(), parent));
    }

    static std::string Names(const CHierarchyObject& parent)
    {
        std::string names;
        for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
            names += (i ? "," : "") + parent.GetChildRaw(i)->GetName();
        return names;
    }

    std::shared_ptr<CHierarchy> m_Scene;
};

TEST_F(HierarchyTest, SiblingNamesAreMadeUnique)
{
    auto parent = Make("parent");
    struct SCase
    {
        const char* existing;
        const char* requested;
        const char* expected;
    };
    const SCase cases[] = {
        {"door", "door", "door_1"},
        {"door_1", "door_1", "door_2"},
        {"door7", "door7", "door_8"},
        {"x_9", "x_9", "x_10"},
        {"7", "7", "_8"},
    };
    for (const SCase& c : cases)
    {
        if (!parent->FindChildRaw(c.existing))
            Make(c.existing, "CHierarchyObject", parent);
        EXPECT_EQ(Make(c.requested, "CHierarchyObject", parent)->GetName(), c.expected) << c.requested;
    }
    // A taken candidate is skipped.
    Make("lamp_1", "CHierarchyObject", parent);
    Make("lamp", "CHierarchyObject", parent);
    EXPECT_EQ(Make("lamp", "CHierarchyObject", parent)->GetName(), "lamp_2");
}

TEST_F(HierarchyTest, DefaultRootPathsAndSearches)
{
    auto a = Make("a");
    auto b = Make("b", "CHierarchyObject", a);
    std::shared_ptr<CHierarchyObject> root = m_Scene->GetRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(ostra_dynamic_cast<CHierarchyRoot>(root.get()));
    EXPECT_EQ(root->GetName(), "scene");
    EXPECT_EQ(a->GetParentRaw(), root.get());
    EXPECT_EQ(m_Scene->FindObject("scene.a.b"), b);
    EXPECT_EQ(m_Scene->FindObject("a.b"), b);
    EXPECT_EQ(m_Scene->FindObject("scene"), root);
    EXPECT_EQ(m_Scene->FindObject("a"), a);
    EXPECT_FALSE(m_Scene->FindObject("a.c"));
    EXPECT_FALSE(m_Scene->FindObject(""));
    EXPECT_EQ(b->GetNameAbsolute(), "scene.a.b");
    EXPECT_EQ(m_Scene->FindObjectByGuid(b->GetGUID()), b);

    auto other = CHierarchy::Create("");
    auto lone = other->CreateObject("x", "CHierarchyObject", nullptr);
    EXPECT_EQ(other->GetRoot()->GetName(), "root");
    EXPECT_FALSE(m_Scene->FindObjectByGuid(lone->GetGUID())) << "objects of another hierarchy are not found";

    auto life = m_Scene->FindObjects(CLifeTestObject::GetStaticTypeInfoRaw());
    EXPECT_EQ(life->GetCount(), 0u);
    Make("l1", "CLifeTestObject", b);
    auto all = m_Scene->FindObjects(std::vector<const CClassTypeInfo*>{
        CHierarchyObject::GetStaticTypeInfoRaw(), CLifeTestObject::GetStaticTypeInfoRaw()});
    EXPECT_EQ(all->GetCount(), 5u) << "root, a, b, l1 and l1 again for its second class";
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    m_Scene->GetAllObjects(objects);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], root);
    EXPECT_EQ(objects[3]->GetName(), "l1");

    EXPECT_FALSE(m_Scene->CreateObject("z", "CNoSuchClass", nullptr));
    Make("c");
    EXPECT_FALSE(a->SetName("c")) << "a sibling has the name";
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_TRUE(b->SetName("b2"));
    EXPECT_FALSE(root->SetName("a")) << "without a parent the hierarchy's paths count";
}

TEST_F(HierarchyTest, SecondRootTakesTheChildrenOfTheFirst)
{
    auto a = Make("a");
    auto b = Make("b");
    auto oldRoot = m_Scene->GetRoot();
    test::ScopedLogCapture log;
    auto newRoot = Make("newroot", "CHierarchyRoot");
    EXPECT_EQ(log.Count("Changing root in hierarchy. All children from old root will be moved to new one."),
              1u);
    EXPECT_EQ(m_Scene->GetRoot(), newRoot);
    EXPECT_EQ(Names(*newRoot), "a,b");
    EXPECT_EQ(a->GetParentRaw(), newRoot.get());
    EXPECT_FALSE(oldRoot->GetCHierarchy());
    EXPECT_FALSE(m_Scene->GetTableEntry(oldRoot->GetGUID()));
}

TEST_F(HierarchyTest, DuplicateGuidsAreRefusedUnlessReplacing)
{
    auto a = Make("a");
    test::ScopedLogCapture log;
    EXPECT_FALSE(m_Scene->DoCreateObject(a->GetGUID(), "b", "CHierarchyObject", nullptr, true));
    EXPECT_FALSE(m_Scene->DoCreateObject(a->GetGUID(), "b", "CHierarchyObject", nullptr, false));
    EXPECT_EQ(log.Count("Object with guid " + GuidToString(a->GetGUID()) +
                        " already exists in hierarchy scene. Skipping"),
              2u);
    EXPECT_EQ(m_Scene->GetTableEntry(a->GetGUID()), a) << "the live object keeps its entry";

    auto replacement = m_Scene->DoCreateObject(a->GetGUID(), "a2", "CHierarchyObject", nullptr, false, true);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(m_Scene->GetTableEntry(a->GetGUID()), replacement);
    // Destroying the old object must not take the replacement's entry with it.
    m_Scene->DestroyObject(a, false, false);
    EXPECT_EQ(m_Scene->GetTableEntry(a->GetGUID()), replacement);
}

TEST_F(HierarchyTest, DeferredRemovalsDestroyTheDeepestFirst)
{
    auto p = MakeAs<CLifeTestObject>("P", nullptr);
    auto q = MakeAs<CLifeTestObject>("Q", nullptr);
    auto c = MakeAs<CLifeTestObject>("C", p);
    CLifeTestObject::Journal().clear();
    m_Scene->SetRemovalsDeferred(true);
    m_Scene->RemoveObject(c);
    m_Scene->RemoveObject(p);
    m_Scene->RemoveObject(q);
    m_Scene->RemoveObject(q);
    EXPECT_EQ(m_Scene->GetPendingRemovals().size(), 3u) << "removing again before the update changes nothing";
    EXPECT_EQ(p->GetChildCount(), 0u) << "detached at once";
    EXPECT_EQ(c->GetParentRaw(), p.get()) << "detaching keeps the parent link";
    m_Scene->SetRemovalsDeferred(false);
    m_Scene->ProcessPendingRemovals();
    const std::vector<std::string> expected = {"deinit C", "deinit Q", "deinit P"};
    EXPECT_EQ(CLifeTestObject::Journal(), expected);
    EXPECT_EQ(m_Scene->GetObjectCount(), 1u) << "only the root is left";
}

TEST_F(HierarchyTest, DestroyingTakesTheSubtreeAndUnregisters)
{
    auto a = Make("a");
    auto b = Make("b", "CHierarchyObject", a);
    auto c = Make("c", "CHierarchyObject", b);
    const VELL_GUID guid = c->GetGUID();
    m_Scene->RemoveObject(a);
    EXPECT_FALSE(ObjectTable::Find(guid));
    EXPECT_FALSE(m_Scene->GetTableEntry(guid));
    EXPECT_TRUE(c->IsFinalized());
    EXPECT_FALSE(c->GetParentRaw());
    EXPECT_EQ(m_Scene->GetRoot()->GetChildCount(), 0u);
}

TEST_F(HierarchyTest, LifeCycleWalksAndGuards)
{
    auto a = MakeAs<CLifeTestObject>("a", nullptr);
    auto b = MakeAs<CLifeTestObject>("b", a);
    auto comp = Make("Components_comp", "CComponent", a);
    auto underComp = MakeAs<CLifeTestObject>("under", comp);
    EXPECT_TRUE(a->WasConstructed()) << "objects created at run time are constructed at once";
    CLifeTestObject::Journal().clear();

    m_Scene->BeginPlay();
    std::vector<std::string> expected = {"begin a", "begin b"};
    EXPECT_EQ(CLifeTestObject::Journal(), expected) << "the component subtree is started by its owner only";
    EXPECT_TRUE(comp->IsPlaying()) << "the owner started its component";
    EXPECT_FALSE(underComp->IsPlaying());

    // Created under a playing parent: constructed and started at once.
    CLifeTestObject::Journal().clear();
    auto late = MakeAs<CLifeTestObject>("late", b);
    expected = {"construct late", "begin late"};
    EXPECT_EQ(CLifeTestObject::Journal(), expected);

    CLifeTestObject::Journal().clear();
    m_Scene->EndPlay(0);
    expected = {"end a", "end b", "end late"};
    EXPECT_EQ(CLifeTestObject::Journal(), expected);
    EXPECT_FALSE(comp->IsPlaying()) << "the owner ended its component";

    test::ScopedLogCapture log;
    m_Scene->EndPlay(0);
    EXPECT_EQ(log.Count("ASSERTION FAILED: m_BeginPlayCalled && \"m_BeginPlayCalled\""), 1u);
}

TEST_F(HierarchyTest, MissingSuperCallAssertsAndLeavesTheObjectNotPlaying)
{
    auto a = MakeAs<CLifeTestObject>("a", nullptr);
    a->m_CallSuper = false;
    test::ScopedLogCapture log;
    a->InvokeBeginPlay();
    EXPECT_EQ(
        log.Count(
            "ASSERTION FAILED: (m_LifeCycle & HLC_BEGIN_PLAY_SUPER_CALLED) && \"m_BeginPlaySuperCalled\""),
        1u);
    EXPECT_FALSE(a->IsPlaying());
    a->m_CallSuper = true;
    a->InvokeBeginPlay();
    EXPECT_TRUE(a->IsPlaying());
    a->InvokeBeginPlay();
    a->InvokeConstruct();
    const std::vector<std::string> expected = {"construct a", "begin a", "begin a"};
    EXPECT_EQ(CLifeTestObject::Journal(), expected);

    // Ended by a deinitialisation, it can play again without a new construction.
    a->Deinitialize(1);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->WasConstructed());

    CLifeTestObject::Journal().clear();
    auto idle = MakeAs<CLifeTestObject>("idle", nullptr);
    CLifeTestObject::Journal().clear();
    idle->Deinitialize(1);
    EXPECT_EQ(CLifeTestObject::Journal(), std::vector<std::string>{"deinit idle"})
        << "no end without a begin";
}

TEST_F(HierarchyTest, FinalizeTwiceIsReported)
{
    Make("a");
    m_Scene->Finalize(0);
    EXPECT_EQ(m_Scene->GetObjectCount(), 0u);
    test::ScopedLogCapture log;
    m_Scene->Finalize(0);
    EXPECT_EQ(log.Count("Attempt to finalize already finalized hierarchy!"), 1u);
}

TEST_F(HierarchyTest, HitTestFindsTheTopmostEnabledWidget)
{
    auto panel = MakeAs<CWidget>("panel", nullptr);
    panel->SetWidth(300);
    panel->SetHeight(300);
    auto lower = MakeAs<CWidget>("lower", panel);
    auto upper = MakeAs<CWidget>("upper", panel);
    for (auto& widget : {lower, upper})
    {
        widget->SetPosition(vec2{10, 10});
        widget->SetWidth(50);
        widget->SetHeight(50);
    }
    EXPECT_EQ(m_Scene->HitTest(vec2{20, 20}, false), upper) << "the later child lies on top";
    EXPECT_EQ(m_Scene->HitTest(vec2{100, 100}, false), panel);
    EXPECT_FALSE(m_Scene->HitTest(vec2{400, 400}, false));

    upper->SetVisible(false);
    EXPECT_EQ(m_Scene->HitTest(vec2{20, 20}, false), lower) << "a hidden widget is passed over";
    EXPECT_EQ(m_Scene->HitTest(vec2{20, 20}, true), upper) << "unless hidden ones are searched";
    upper->SetVisible(true);

    upper->SetEnabled(false);
    EXPECT_FALSE(m_Scene->HitTest(vec2{20, 20}, false))
        << "a disabled widget that takes input blocks the search";
    upper->SetNoInput(true);
    EXPECT_EQ(m_Scene->HitTest(vec2{20, 20}, false), lower);

    HierarchyServices().m_PointerBlocked = [] { return true; };
    EXPECT_FALSE(m_Scene->HitTest(vec2{100, 100}, false));
    HierarchyServices().m_PointerBlocked = nullptr;
}

TEST_F(HierarchyTest, DialogStackClosesFromTheTop)
{
    auto a = MakeAs<CDialog>("A", nullptr);
    auto b = MakeAs<CDialog>("B", nullptr);
    auto c = MakeAs<CDialog>("C", nullptr);
    m_Scene->BeginPlay();
    m_Scene->DoShowDialog(a, 0.0f, false);
    m_Scene->DoShowDialog(b, 0.0f, false);
    EXPECT_EQ(a->GetAlpha(), 0.0f) << "only the top dialog is fully visible";
    m_Scene->DoShowDialog(c, 0.0f, true);
    EXPECT_EQ(b->GetAlpha(), 1.0f) << "kept visible";
    {
        test::ScopedLogCapture log;
        m_Scene->DoShowDialog(c, 0.0f, false);
        EXPECT_EQ(log.Count("Dialog is already opened!"), 1u);
    }
    EXPECT_EQ(m_Scene->GetOpenDialogCount(), 3u);
    EXPECT_EQ(m_Scene->GetTopDialog(), c);
    std::vector<std::shared_ptr<CHierarchyObject>> open;
    m_Scene->GetOpenDialogsFrom("CDialog", true, open);
    EXPECT_EQ(open.size(), 3u);
    open.clear();
    m_Scene->GetOpenDialogsFrom("CNoSuchDialog", false, open);
    EXPECT_TRUE(open.empty());

    m_Scene->DoHideDialog(b, false, 0.5f, false);
    EXPECT_EQ(m_Scene->GetTopDialog(), b) << "B still fades out";
    EXPECT_TRUE(b->IsAnimating());
    EXPECT_EQ(a->GetAlpha(), 1.0f);
    m_Scene->Update(0.6f); // past the half-second fade-out
    EXPECT_EQ(m_Scene->GetTopDialog(), a);

    m_Scene->DoHideDialog(nullptr, true, 0.0f, true);
    EXPECT_EQ(m_Scene->GetOpenDialogCount(), 0u);
    test::ScopedLogCapture log;
    m_Scene->DoHideDialog(nullptr, true, 0.0f, true);
    EXPECT_EQ(log.Count("No dialog to close"), 1u);
}

TEST_F(HierarchyTest, EnteringTheLocationTellsEveryObjectOnce)
{
    auto root = std::static_pointer_cast<CHierarchyRoot>(m_Scene->GetRoot());
    EXPECT_TRUE(root->IsFirstEnterSet());
    test::ScopedLogCapture log;
    m_Scene->EnterLocation();
    m_Scene->EnterLocation();
    EXPECT_EQ(log.Count("EnterLocation, second call without LeaveLocation"), 1u);
    EXPECT_TRUE(root->IsFirstEnter());
    EXPECT_TRUE(root->IsFirstEnterPassed());
    m_Scene->LeaveLocation();
    m_Scene->EnterLocation();
    EXPECT_FALSE(root->IsFirstEnter()) << "from the second visit on";
}

TEST_F(HierarchyTest, FastForwardFinishesWhatEndsFirstPassByPass)
{
    auto one = MakeAs<CFastForwardTestObject>("one", nullptr);
    auto two = MakeAs<CFastForwardTestObject>("two", nullptr);
    auto three = MakeAs<CFastForwardTestObject>("three", nullptr);
    one->m_Running = two->m_Running = three->m_Running = true;
    one->m_Remaining = 1.0f;
    two->m_Remaining = 2.0f;
    three->m_Remaining = 1.0f;
    m_Scene->FastForward(0x20);
    const std::vector<std::string> expected = {"one", "three", "two"};
    EXPECT_EQ(CFastForwardTestObject::Finished(), expected);
    EXPECT_FALSE(m_Scene->IsFastForwarding());
    EXPECT_EQ(m_Scene->GetFastForwardMode(), 0u);
}

TEST_F(HierarchyTest, EndlessFastForwardIsReportedAndLocked)
{
    auto loop = MakeAs<CFastForwardTestObject>("loop", nullptr);
    loop->m_Running = true;
    loop->m_Restart = true;
    bool quit = false;
    HierarchyServices().m_RequestQuit = [&](const char*) { quit = true; };
    test::ScopedLogCapture log;
    m_Scene->FastForward(0);
    HierarchyServices().m_RequestQuit = nullptr;
    EXPECT_EQ(CFastForwardTestObject::Finished().size(), 1999u);
    EXPECT_EQ(log.Count("Fast forward loop detected - forcing application quit!"), 1u);
    EXPECT_EQ(log.Count("   [000] - scene.loop"), 1u);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(m_Scene->IsFastForwardLocked());
    m_Scene->FastForward(0);
    EXPECT_EQ(CFastForwardTestObject::Finished().size(), 1999u) << "locked for good";
}

TEST_F(HierarchyTest, ProjectOwnsDeferredRemovalsAndTemplates)
{
    auto projectHierarchy = CHierarchy::Create("project");
    auto project = std::static_pointer_cast<CProject>(
        projectHierarchy->CreateObject("project", CProject::GetStaticTypeInfoRaw(), nullptr));
    ASSERT_TRUE(project);
    m_Scene->SetOwner(project);
    auto a = Make("a");
    a->DeleteLater();
    a->DeleteLater();
    EXPECT_EQ(project->GetDeferredRemovalCount(), 1u);
    project->ProcessDeferredRemovals();
    EXPECT_TRUE(a->IsFinalized());

    auto templates = CHierarchy::Create("templates");
    templates->CreateObject("Box", "CHierarchyObject", nullptr);
    templates->CreateObject("Box_SE", "CHierarchyObject", nullptr);
    templates->CreateObject("Box_Extras", "CHierarchyObject", nullptr);
    project->SetTemplateHierarchy(templates);
    struct SCase
    {
        int kind;
        const char* expected;
    };
    for (const SCase& c : {SCase{0, "Box_SE"}, SCase{1, "Box_SE"}, SCase{2, "Box_Extras"}, SCase{3, "Box"}})
    {
        auto found = project->FindTemplate("Box", c.kind);
        ASSERT_TRUE(found) << c.kind;
        EXPECT_EQ(found->GetName(), c.expected) << c.kind;
    }
    auto content = std::dynamic_pointer_cast<CProject_GameContent>(
        projectHierarchy->CreateObject("extras", "CProject_GameContent", project));
    ASSERT_TRUE(content);
    content->SetGameContentType(CProject_GameContent::Extras);
    project->SetCurrentGameContent(content);
    EXPECT_EQ(project->FindTemplate("Box", 5)->GetName(), "Box_Extras");
    EXPECT_FALSE(project->FindTemplate("Crate", 0));
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
TEST(HierarchyBookkeepingTest, UsedNamesRegistrationAndStopwatch)
{
    ASSERT_TRUE(test::EnsureRegistered());
    auto scene = CHierarchy::Create("scene");
    scene->AddUsedName("");
    scene->AddUsedName("b");
    scene->AddUsedName("a");
    scene->AddUsedName("a");
    EXPECT_EQ(scene->GetUsedNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scene->GetUsedNameFlags("a"), std::make_pair(false, false));

    auto a = scene->CreateObject("a", "CHierarchyObject", nullptr);
    scene->RegisterObject(a);
    scene->RegisterObject(a);
    EXPECT_EQ(scene->PurgeRegisteredObjects(), 1u) << "registered at most once";
    EXPECT_EQ(scene->GetRegisteredObject(0), a);
    EXPECT_FALSE(scene->GetRegisteredObject(1));

    uint64_t elapsed = 12345;
    {
        CScopeStopwatch watch(elapsed);
    }
    // Milliseconds, not the raw counter the constructor keeps: an empty scope
    // takes far less than a minute even on a loaded machine.
    EXPECT_LT(elapsed, 60000u) << "an empty scope is written as elapsed milliseconds";
    try
    {
        CScopeStopwatch watch(elapsed);
        throw 1;
    }
    catch (int)
    {
    }
    EXPECT_LT(elapsed, 60000u) << "written also when an exception leaves the scope";
}
} // namespace
} // namespace ox

namespace ox
{
namespace
{
class CRecordingReporter final : public ITriggerConnectionReporter
{
public:
    void Report(const std::string& category, const std::string& message, int flag, const VELL_GUID&) override
    {
        m_Lines.push_back(category + "|" + message + "|" + std::to_string(flag));
    }
    std::vector<std::string> m_Lines;
};

TEST(HierarchyReportsTest, TriggerConnectionsAreReportedByKind)
{
    ASSERT_TRUE(test::EnsureRegistered());
    auto scene = CHierarchy::Create("scene");
    auto source = scene->CreateObject("source", "CHierarchyObject", nullptr);
    auto target = scene->CreateObject("target", "CHierarchyObject", nullptr);
    auto reporter = std::make_shared<CRecordingReporter>();
    EXPECT_TRUE(source->CheckTriggerConnections(reporter));
    EXPECT_TRUE(reporter->m_Lines.empty());

    ASSERT_TRUE(source->ConnectTriggerTo("BeginPlay", target, "MoveUp"));
    EXPECT_FALSE(source->CheckTriggerConnections(reporter));
    ASSERT_EQ(reporter->m_Lines.size(), 1u);
    const std::string head =
        "\"BeginPlay\" located in \"scene.source\" (GUID: " + GuidToString(source->GetGUID()) + ")";
    EXPECT_EQ(reporter->m_Lines[0],
              "Triggers connected to valid objects|" + head +
                  " is connected to a function \"MoveUp\" located in \"scene.target\" (GUID: " +
                  GuidToString(target->GetGUID()) + ")|0");

    scene->RemoveObject(target);
    reporter->m_Lines.clear();
    source->CheckTriggerConnections(reporter);
    ASSERT_EQ(reporter->m_Lines.size(), 1u);
    EXPECT_EQ(reporter->m_Lines[0], "Triggers connected to invalid objects|" + head + "|0");
}

TEST(HierarchyReportsTest, ExtrasSuffixes)
{
    EXPECT_EQ(GetExtrasSuffix(0), "_SE");
    EXPECT_EQ(GetExtrasSuffix(1), "_CE");
    EXPECT_EQ(GetExtrasSuffix(2), "_Extras");
    EXPECT_EQ(GetExtrasSuffix(5), "");
    EXPECT_EQ(GetExtrasSuffix(-1), "");
    EXPECT_EQ(&GetExtrasSuffix(1), &GetExtrasSuffix(1));
}
} // namespace
} // namespace ox
