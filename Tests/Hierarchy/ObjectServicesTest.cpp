// Services every hierarchy object offers: kind and name checks, the
// fast-forward query, achievement events, internal timers, sounds by name,
// and the action that restarts a text icon's animation.

#include "Actions/PlayTextIconAnimationAction.h"
#include "HierarchyAndObjects/AchievementEvent.h"
#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectChecks.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/SoundByName.h"
#include "Objects/Timer.h"
#include "ProjectObjects/TextIcons.h"
#include "RTTI/TriggerDefImpl.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ox
{
// Stands for the audio subsystem's playing sound.
class ISoundInstance
{
public:
    virtual ~ISoundInstance() = default;
};

// Can fast-forward when told, ending after m_Time.
class CServicesRunner : public CHierarchyObject
{
    OX_RTTI_CLASS(CServicesRunner, CHierarchyObject)
public:
    bool CanFastForward(float& time) override
    {
        time = m_Time;
        return m_Running;
    }
    bool m_Running = false;
    float m_Time = 0.0f;
};

// Counts its construct and begin-play steps.
class CServicesLife : public CHierarchyObject
{
    OX_RTTI_CLASS(CServicesLife, CHierarchyObject)
public:
    void Construct() override
    {
        ++m_Constructs;
        CHierarchyObject::Construct();
    }
    void BeginPlay() override
    {
        ++m_Begins;
        CHierarchyObject::BeginPlay();
    }
    int m_Constructs = 0;
    int m_Begins = 0;
};

// A project with an achievements object.
class CServicesProject : public CHierarchyObject, public IHierarchyOwnerRole
{
    OX_RTTI_CLASS(CServicesProject, CHierarchyObject)
public:
    void DeleteLater(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> FindTemplate(std::string_view, int) override { return nullptr; }
    std::shared_ptr<CHierarchy> GetDialogHierarchy() override { return nullptr; }
    void OnDialogOpened(bool) override {}
    bool IsFastForwarding() const override { return false; }
    void QueryGameSound(const std::string&) override {}
    bool PlayGameSound(const std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> GetAchievements() override { return m_Achievements; }

    std::shared_ptr<CHierarchyObject> m_Achievements;
};

class CServicesAchievements : public CHierarchyObject, public IAchievementsRole
{
    OX_RTTI_CLASS(CServicesAchievements, CHierarchyObject)
public:
    void Notify(const SAchievementEvent& event) override { m_Events.push_back(event); }
    std::vector<SAchievementEvent> m_Events;
};

// A timer whose "OnTimer" passes a number: no callback taking the timer can
// be connected to it.
class CServicesOddTimer : public CTimer
{
    OX_RTTI_CLASS(CServicesOddTimer, CTimer)
};

OX_RTTI_IMPLEMENT(CServicesLife, "CServicesLife", 0)
OX_RTTI_IMPLEMENT(CServicesRunner, "CServicesRunner", 0)
OX_RTTI_IMPLEMENT(CServicesProject, "CServicesProject", 0)
OX_RTTI_IMPLEMENT(CServicesAchievements, "CServicesAchievements", 0)
OX_RTTI_IMPLEMENT(CServicesOddTimer, "CServicesOddTimer", 0)

bool CServicesLife::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CServicesRunner::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CServicesProject::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CServicesAchievements::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CServicesOddTimer::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnTimer"));
    return true;
}

namespace
{
class ObjectServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Scene = CHierarchy::Create("scene");
    }

    void TearDown() override { HierarchyServices().m_PlaySoundByName = nullptr; }

    std::shared_ptr<CHierarchyObject> Make(const std::string& name, const char* className,
                                           const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto object = m_Scene->CreateObject(name, className, parent);
        EXPECT_TRUE(object) << name;
        return object;
    }

    std::shared_ptr<CHierarchy> m_Scene;
};

// ---- Life cycle, kinds, names, fast-forward query -----------------------------------

TEST_F(ObjectServicesTest, ConstructAndBeginPlayRunOnceAndLoadedObjectsAreMarked)
{
    auto created = std::static_pointer_cast<CServicesLife>(Make("created", "CServicesLife"));
    EXPECT_EQ(created->m_Constructs, 1);
    EXPECT_FALSE(created->IsLoaded());
    created->InvokeConstruct();
    created->InvokeBeginPlay();
    created->InvokeBeginPlay();
    EXPECT_EQ(created->m_Constructs, 1);
    EXPECT_EQ(created->m_Begins, 1);

    auto loaded = std::static_pointer_cast<CServicesLife>(
        m_Scene->DoCreateObject(m_Scene->MakeGuid(), "loaded", "CServicesLife", nullptr, true));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(loaded->m_Constructs, 0) << "loaded objects are constructed by their loader";
}

TEST_F(ObjectServicesTest, OnlyAHiddenGroupNamedComponentsIsTheComponentsGroup)
{
    auto owner = Make("owner", "CHierarchyObject");
    struct SCase
    {
        const char* className;
        const char* name;
        bool hidden;
        bool expected;
    };
    const SCase cases[] = {
        {"CGroup", "Components", true, true},
        {"CGroup", "Components", false, false},
        {"CHierarchyObject", "Components", true, false},
        {"CGroup", "Component", true, false},
        {"CGroup", "Components_1", true, false},
    };
    for (const SCase& entry : cases)
    {
        auto object = Make(entry.name, entry.className, owner);
        object->SetHidden(entry.hidden);
        EXPECT_EQ(object->IsComponentsGroup(), entry.expected) << entry.className << " " << entry.name;
        m_Scene->RemoveObject(object);
    }
    EXPECT_TRUE(Make("component", "CComponent", owner)->IsComponent());
    EXPECT_FALSE(owner->IsComponent());
    EXPECT_TRUE(HasChildNamed(owner, "component"));
    EXPECT_FALSE(HasChildNamed(owner, "compo"));
    EXPECT_FALSE(HasChildNamed(nullptr, "component"));
}

TEST_F(ObjectServicesTest, TheEarliestFastForwardTakesEveryTieInOrder)
{
    auto later = std::static_pointer_cast<CServicesRunner>(Make("later", "CServicesRunner"));
    auto first = std::static_pointer_cast<CServicesRunner>(Make("first", "CServicesRunner"));
    auto idle = std::static_pointer_cast<CServicesRunner>(Make("idle", "CServicesRunner"));
    auto second = std::static_pointer_cast<CServicesRunner>(Make("second", "CServicesRunner"));
    auto gone = std::static_pointer_cast<CServicesRunner>(Make("gone", "CServicesRunner"));
    later->m_Running = first->m_Running = second->m_Running = gone->m_Running = true;
    later->m_Time = 2.0f;
    std::vector<std::weak_ptr<CHierarchyObject>> list = {later, first, idle, second, gone};
    m_Scene->RemoveObject(gone);
    gone.reset();

    std::vector<std::weak_ptr<CHierarchyObject>> out = {idle};
    ASSERT_TRUE(CollectEarliestFastForward(list, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].lock(), first);
    EXPECT_EQ(out[1].lock(), second);

    first->m_Running = second->m_Running = later->m_Running = false;
    EXPECT_FALSE(CollectEarliestFastForward(list, out));
    EXPECT_TRUE(out.empty());
}

// ---- Achievements ----------------------------------------------------------------

TEST_F(ObjectServicesTest, AchievementEventsReachTheProjectsAchievements)
{
    auto object = Make("minigame", "CHierarchyObject");
    auto related = Make("related", "CHierarchyObject");
    // No project yet: dropped.
    object->NotifyAchievementEvent(object, AE_FINISH, AC_MINIGAME, 1.0f);

    auto projectHierarchy = CHierarchy::Create("project");
    auto project = std::static_pointer_cast<CServicesProject>(
        projectHierarchy->CreateObject("project", "CServicesProject", nullptr));
    m_Scene->SetOwner(project);
    object->NotifyAchievementEvent(object, AE_FINISH, AC_MINIGAME, 1.0f);
    auto achievements = std::static_pointer_cast<CServicesAchievements>(
        projectHierarchy->CreateObject("achievements", "CServicesAchievements", nullptr));
    project->m_Achievements = achievements;

    object->NotifyAchievementEvent(object, AE_FINISH, AC_MINIGAME, 3.5f);
    object->NotifyAchievementEvent(object, AE_LEAVE, AC_MINIGAME, related, -1.0f);
    object->NotifyAchievementEvent(object, AE_LEAVE, static_cast<EAchievementEventAttribute>(2), AC_MINIGAME,
                                   0.0f);
    ASSERT_EQ(achievements->m_Events.size(), 3u);
    const SAchievementEvent& finish = achievements->m_Events[0];
    EXPECT_EQ(finish.m_Source, object);
    EXPECT_EQ(finish.m_Event, AE_FINISH);
    EXPECT_EQ(finish.m_Category, AC_MINIGAME);
    EXPECT_EQ(finish.m_Attribute, AEA_NONE);
    EXPECT_FALSE(finish.m_Related);
    EXPECT_TRUE(finish.m_HasValue);
    EXPECT_FLOAT_EQ(finish.m_Value, 3.5f);
    EXPECT_EQ(achievements->m_Events[1].m_Related, related);
    EXPECT_FALSE(achievements->m_Events[1].m_HasValue) << "a negative value carries none";
    EXPECT_EQ(achievements->m_Events[2].m_Attribute, 2);
    EXPECT_TRUE(achievements->m_Events[2].m_HasValue) << "0 is a value";
}

// ---- Internal timers and sounds ------------------------------------------------------

TEST_F(ObjectServicesTest, AnInternalTimerThatCannotBeConnectedLeavesNothingBehind)
{
    auto object = Make("object", "CHierarchyObject");
    const size_t before = m_Scene->GetObjectCount();
    EXPECT_EQ(
        object->StartInternalTimer(1.0f, false, true, false, CServicesOddTimer::GetStaticTypeInfo(), "odd"),
        nullptr);
    EXPECT_EQ(object->GetChildCount(), 0u);
    EXPECT_EQ(m_Scene->GetObjectCount(), before) << "removed even without an owner collecting deletions";
}

TEST_F(ObjectServicesTest, SoundsPlayByNameAsNewInstances)
{
    EXPECT_FALSE(PlaySoundByName("click")) << "no sound manager";
    auto playing = std::make_shared<ISoundInstance>();
    std::vector<std::pair<std::string, bool>> asked;
    HierarchyServices().m_PlaySoundByName = [&](const std::string& name, bool reuse)
    {
        asked.emplace_back(name, reuse);
        return name == "click" ? std::weak_ptr<ISoundInstance>(playing) : std::weak_ptr<ISoundInstance>();
    };
    EXPECT_EQ(PlaySoundByName("click"), playing);
    EXPECT_FALSE(PlaySoundByName("missing"));
    EXPECT_FALSE(PlaySoundByName(""));
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"click", false}, {"missing", false}}));
    playing.reset();
    EXPECT_FALSE(PlaySoundByName("click")) << "already ended";
}

// ---- Text icon animation ------------------------------------------------------------------

TEST_F(ObjectServicesTest, PlayingATextIconRestartsItsPublishedRecordOnce)
{
    auto icons = std::static_pointer_cast<CProject_TextIcons>(Make("icons", "CProject_TextIcons"));
    auto icon = std::static_pointer_cast<CTextIconDefinition>(Make("icon", "CTextIconDefinition", icons));
    auto waiting =
        std::static_pointer_cast<CTextIconDefinition>(Make("waiting", "CTextIconDefinition", icons));
    auto loose = std::static_pointer_cast<CTextIconDefinition>(Make("loose", "CTextIconDefinition"));
    icons->RegisterIcon(*waiting);
    icons->RegisterIcon(*icon);
    auto& entries = icons->GetRecords();
    entries[1].m_State = STextIconRecord::Published;
    auto action =
        std::static_pointer_cast<CPlayTextIconAnimationAction>(Make("play", "CPlayTextIconAnimationAction"));

    EXPECT_FALSE(action->FireAction()) << "no icon";
    action->SetIcon(loose);
    EXPECT_TRUE(action->FireAction()) << "not held by a registry: nothing to restart";
    action->SetIcon(waiting);
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(entries[0].m_Restart) << "not published";

    action->SetIcon(icon);
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(entries[1].m_Restart) << "the next animation step restarts it (text icon tests)";

    // The icon is gone.
    m_Scene->RemoveObject(icon);
    icon.reset();
    EXPECT_FALSE(action->FireAction());
}
} // namespace
} // namespace ox
