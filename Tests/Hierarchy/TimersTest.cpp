// Named timers of hierarchy objects: start, restart, cancel, internal timers,
// modifiers and the timer child's own run.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "LogCapture.h"
#include "Objects/Modifier.h"
#include "Objects/Timer.h"
#include "RTTI/CallArguments.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/ValueText.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ox
{
// The object timers call back into.
class CTimerTestTarget : public CHierarchyObject
{
    OX_RTTI_CLASS(CTimerTestTarget, CHierarchyObject)
public:
    void Ping() { ++m_Pings; }
    void InternalTimerCallback(CHierarchyObject& timer) override
    {
        m_InternalTimers.push_back(timer.GetName());
        CHierarchyObject::InternalTimerCallback(timer);
    }

    int m_Pings = 0;
    std::vector<std::string> m_InternalTimers;
};

// The hierarchy's owner: keeps what is handed to the deferred removal.
class CTimerTestOwner : public CHierarchyObject, public IHierarchyOwnerRole
{
    OX_RTTI_CLASS(CTimerTestOwner, CHierarchyObject)
public:
    void DeleteLater(const std::shared_ptr<CHierarchyObject>& object) override
    {
        m_Deleted.push_back(object);
    }
    std::shared_ptr<CHierarchyObject> FindTemplate(std::string_view, int) override { return nullptr; }
    std::shared_ptr<CHierarchy> GetDialogHierarchy() override { return nullptr; }
    void OnDialogOpened(bool) override {}
    bool IsFastForwarding() const override { return false; }
    void QueryGameSound(const std::string&) override {}
    bool PlayGameSound(const std::string&) override { return false; }

    std::vector<std::shared_ptr<CHierarchyObject>> m_Deleted;
};

OX_RTTI_IMPLEMENT(CTimerTestTarget, "CTimerTestTarget", 0)
OX_RTTI_IMPLEMENT(CTimerTestOwner, "CTimerTestOwner", 0)

bool CTimerTestTarget::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("Ping", &CTimerTestTarget::Ping));
    return true;
}

bool CTimerTestOwner::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
class TimersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Owner = std::static_pointer_cast<CTimerTestOwner>(
            CTimerTestOwner::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "owner"));
        m_Hierarchy = CHierarchy::Create("scene");
        m_Hierarchy->SetOwner(m_Owner);
        m_Target = std::static_pointer_cast<CTimerTestTarget>(
            m_Hierarchy->CreateObject("target", "CTimerTestTarget", nullptr));
        ASSERT_TRUE(m_Target);
    }

    // The timer children of the target whose name begins with the text.
    std::vector<CTimer*> Timers(const std::string& prefix = "Timers_") const
    {
        std::vector<CTimer*> timers;
        for (CHierarchyObject* child : m_Target->GetChildren())
        {
            if (CTimer* timer = ostra_dynamic_cast<CTimer>(child);
                timer && child->GetName().rfind(prefix, 0) == 0)
                timers.push_back(timer);
        }
        return timers;
    }

    size_t Running() const
    {
        size_t running = 0;
        for (CTimer* timer : Timers())
            running += timer->IsRunning();
        return running;
    }

    static double Interval(const CHierarchyObject& timer)
    {
        double interval = -1;
        EXPECT_TRUE(timer.GetDoubleProperty("", "Timer", interval));
        return interval;
    }

    static std::string Text(const CHierarchyObject& object, const char* name)
    {
        std::string text;
        EXPECT_TRUE(object.GetPropertyText("", name, text)) << name;
        return text;
    }

    bool WasDeleted(const CHierarchyObject* object) const
    {
        for (const auto& deleted : m_Owner->m_Deleted)
        {
            if (deleted.get() == object)
                return true;
        }
        return false;
    }

    std::shared_ptr<CTimerTestOwner> m_Owner;
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CTimerTestTarget> m_Target;
};

TEST_F(TimersTest, DurationsBelowTheMinimumRunForAMillisecond)
{
    const float durations[] = {0.0f, -3.0f, 0.0005f, std::numeric_limits<float>::quiet_NaN()};
    for (float duration : durations)
    {
        ASSERT_TRUE(m_Target->StartTimer("t", "Ping", duration, true, false, false)) << duration;
        CTimer* timer = ostra_dynamic_cast<CTimer>(m_Target->FindChildRaw("Timers_t"));
        ASSERT_NE(timer, nullptr);
        EXPECT_NEAR(Interval(*timer), 0.001, 1e-9) << duration;
        EXPECT_TRUE(timer->IsRunning());
        // Started timers delete themselves when they end; the flags follow the call.
        EXPECT_EQ(Text(*timer, "Auto Delete"), "1");
        EXPECT_EQ(Text(*timer, "Use Fast Forward"), "1");
        EXPECT_EQ(Text(*timer, "Looped"), "0");
        m_Target->CancelTimer("t");
    }
    ASSERT_TRUE(m_Target->StartTimer("long", "Ping", 2.5f, false, false, true));
    CHierarchyObject* timer = m_Target->FindChildRaw("Timers_long");
    ASSERT_NE(timer, nullptr);
    EXPECT_NEAR(Interval(*timer), 2.5, 1e-6);
    EXPECT_EQ(Text(*timer, "Looped"), "1");
    EXPECT_EQ(Text(*timer, "Use Fast Forward"), "0");
}

TEST_F(TimersTest, RestartingANameLeavesOneRunningTimer)
{
    ASSERT_TRUE(m_Target->StartTimer("Blink", "Ping", 1.0f, false, false, false));
    CHierarchyObject* first = m_Target->FindChildRaw("Timers_Blink");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(m_Target->StartTimer("Blink", "Ping", 1.0f, false, false, false));

    EXPECT_EQ(Running(), 1u);
    CHierarchyObject* second = m_Target->FindChildRaw("Timers_Blink");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The first one stepped aside under a GUID-suffixed name and waits for removal.
    EXPECT_EQ(first->GetName(), "Timers_Blink_" + GuidToString(first->GetGUID()));
    EXPECT_FALSE(static_cast<CTimer*>(first)->IsRunning());
    EXPECT_TRUE(WasDeleted(first));
    EXPECT_FALSE(WasDeleted(second));
}

TEST_F(TimersTest, CancelMatchesEveryTimerWhoseNameBeginsWithTheName)
{
    for (const char* name : {"Blink", "Blinking", "Other"})
        ASSERT_TRUE(m_Target->StartTimer(name, "Ping", 1.0f, false, false, false));
    // A non-timer child with a matching name is left alone.
    ASSERT_TRUE(m_Hierarchy->CreateObject("Timers_BlinkNote", "CHierarchyObject", m_Target));

    m_Target->CancelTimer("Nothing");
    EXPECT_EQ(Running(), 3u);

    m_Target->CancelTimer("Blink");
    EXPECT_EQ(Running(), 1u);
    EXPECT_TRUE(static_cast<CTimer*>(m_Target->FindChildRaw("Timers_Other"))->IsRunning());
    EXPECT_NE(m_Target->FindChildRaw("Timers_BlinkNote"), nullptr);
    EXPECT_EQ(m_Owner->m_Deleted.size(), 2u);

    CTimer* other = static_cast<CTimer*>(m_Target->FindChildRaw("Timers_Other"));
    CHierarchyObject::CancelTimer(std::static_pointer_cast<CHierarchyObject>(other->GetSelf()));
    EXPECT_FALSE(other->IsRunning());
    CHierarchyObject::CancelTimer(std::shared_ptr<CHierarchyObject>());
}

TEST_F(TimersTest, CancelTakesMoreTimersThanTheInlineBuffer)
{
    for (int i = 0; i < 70; ++i)
        ASSERT_TRUE(m_Target->StartTimer("Wave" + std::to_string(i), "Ping", 1.0f, false, false, false));
    ASSERT_EQ(Running(), 70u);
    m_Target->CancelTimer("Wave");
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(m_Owner->m_Deleted.size(), 70u);
}

TEST_F(TimersTest, AFunctionTheTargetLacksQueuesTheTimerAndAnswersFalse)
{
    test::ScopedLogCapture capture;
    EXPECT_FALSE(m_Target->StartTimer("t", "NoSuchFunction", 1.0f, false, false, false));
    EXPECT_EQ(Running(), 0u);
    ASSERT_EQ(m_Owner->m_Deleted.size(), 1u);
    EXPECT_EQ(m_Owner->m_Deleted[0]->GetName(), "Timers_t");
    // No target at all fails the same way.
    EXPECT_FALSE(m_Target->StartTimer("u", nullptr, "Ping", 1.0f, false, false, false));
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(m_Owner->m_Deleted.size(), 2u);
}

TEST_F(TimersTest, EditModeStartsNothing)
{
    auto edit = CHierarchy::Create("editor", true);
    auto object = edit->CreateObject("object", "CTimerTestTarget", nullptr);
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->StartTimer("t", "Ping", 1.0f, false, false, false));
    EXPECT_EQ(object->StartInternalTimer(1.0f, false, true, false, nullptr, "i"), nullptr);
    EXPECT_EQ(object->CreateModifier("rotator", 1.0f), nullptr);
    EXPECT_EQ(object->GetChildCount(), 0u);
}

TEST_F(TimersTest, TimersWithoutAHierarchyAreNotCreated)
{
    auto loose = CTimerTestTarget::GetStaticTypeInfo()->CreateInstance(VELL_GUID(), "loose");
    auto object = std::static_pointer_cast<CHierarchyObject>(loose);
    EXPECT_FALSE(object->StartTimer("t", "Ping", 1.0f, false, false, false));
    EXPECT_EQ(object->StartInternalTimer(1.0f, false, true, false, nullptr, ""), nullptr);
    EXPECT_EQ(object->CreateModifier("m", 1.0f), nullptr);
}

TEST_F(TimersTest, InternalTimersCallBackWithThemselves)
{
    EXPECT_EQ(
        m_Target->StartInternalTimer(1.0f, false, true, false, CHierarchyObject::GetStaticTypeInfo(), "x"),
        nullptr);
    EXPECT_EQ(m_Target->GetChildCount(), 0u);

    m_Hierarchy->BeginPlay();
    auto timer = m_Target->StartInternalTimer(0.0f, false, false, false, nullptr, "");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->GetName(), "Timers_Default_Internal_Timer");
    EXPECT_NEAR(Interval(*timer), 0.001, 1e-9);
    EXPECT_EQ(Text(*timer, "Auto Delete"), "0");

    m_Hierarchy->Update(0.01f);
    EXPECT_EQ(m_Target->m_InternalTimers, std::vector<std::string>{"Timers_Default_Internal_Timer"});
    EXPECT_FALSE(static_cast<CTimer*>(timer.get())->IsRunning());
    EXPECT_TRUE(m_Owner->m_Deleted.empty());

    // A derived timer class is accepted and created.
    auto modifierClass = CModifier::GetStaticTypeInfo();
    auto derived = m_Target->StartInternalTimer(1.0f, true, true, false, modifierClass, "fade");
    ASSERT_TRUE(derived);
    EXPECT_TRUE(derived->IsType(modifierClass.get()));
    EXPECT_EQ(Text(*derived, "Looped"), "1");
}

// Scripts reach the timer operations through the declared signatures that
// name the timer class: the start answers the timer, the cancel takes one.
TEST_F(TimersTest, ScriptsStartAndCancelInternalTimersByTheirDeclaredSignatures)
{
    const CClassTypeInfo* type = CHierarchyObject::GetStaticTypeInfoRaw();
    auto start = type->FindFunctionByDecoratedName(
        "32.CTimer StartInternalTimer(0.float,0.bool,0.bool,0.bool,0.CConstClassTypeInfoPtr,6.string)");
    auto cancel = type->FindFunctionByDecoratedName("0.void CancelTimer(32.CTimer)");
    ASSERT_TRUE(start && cancel);
    m_Hierarchy->BeginPlay();

    std::string result;
    ASSERT_TRUE(start->ExecCall({"2", "1", "0", "0", "CModifier", "fade"}, m_Target.get(), &result));
    CHierarchyObject* timer = m_Target->FindChildRaw("Timers_fade");
    ASSERT_TRUE(timer && timer->IsType(CModifier::GetStaticTypeInfoRaw()));
    std::string guid;
    rtti::FormatCallObject(timer, guid);
    EXPECT_EQ(result, guid);
    EXPECT_EQ(Text(*timer, "Looped"), "1");

    ASSERT_TRUE(cancel->ExecCall({guid}, nullptr, nullptr));
    EXPECT_FALSE(static_cast<CTimer*>(timer)->IsRunning());
    EXPECT_TRUE(WasDeleted(timer));
}

TEST_F(TimersTest, ATimerCallsItsFunctionWhenItsIntervalHasPassed)
{
    m_Hierarchy->BeginPlay();
    ASSERT_TRUE(m_Target->StartTimer("once", "Ping", 0.5f, false, false, false));
    CHierarchyObject* once = m_Target->FindChildRaw("Timers_once");
    m_Hierarchy->Update(0.3f);
    EXPECT_EQ(m_Target->m_Pings, 0);
    m_Hierarchy->Update(0.3f);
    EXPECT_EQ(m_Target->m_Pings, 1);
    EXPECT_TRUE(WasDeleted(once));
    m_Hierarchy->Update(1.0f);
    EXPECT_EQ(m_Target->m_Pings, 1);

    m_Target->m_Pings = 0;
    ASSERT_TRUE(m_Target->StartTimer("loop", "Ping", 0.5f, false, false, true));
    for (int i = 0; i < 4; ++i)
        m_Hierarchy->Update(0.5f);
    EXPECT_EQ(m_Target->m_Pings, 4);
    m_Target->CancelTimer("loop");
    m_Hierarchy->Update(0.5f);
    EXPECT_EQ(m_Target->m_Pings, 4);

    // Notified on every update instead.
    m_Target->m_Pings = 0;
    ASSERT_TRUE(m_Target->StartTimer("every", "Ping", 10.0f, false, true, false));
    m_Hierarchy->Update(0.1f);
    m_Hierarchy->Update(0.1f);
    EXPECT_EQ(m_Target->m_Pings, 2);
}

TEST_F(TimersTest, FastForwardFinishesTimersThatAllowIt)
{
    ASSERT_TRUE(m_Target->StartTimer("slow", "Ping", 4.0f, true, false, false));
    ASSERT_TRUE(m_Target->StartTimer("fixed", "Ping", 4.0f, false, false, false));
    auto* slow = static_cast<CTimer*>(m_Target->FindChildRaw("Timers_slow"));
    auto* fixed = static_cast<CTimer*>(m_Target->FindChildRaw("Timers_fixed"));
    float left = 0;
    EXPECT_FALSE(fixed->CanFastForward(left));
    ASSERT_TRUE(slow->CanFastForward(left));
    EXPECT_FLOAT_EQ(left, 4.0f);
    slow->FastForward();
    fixed->FastForward();
    EXPECT_EQ(m_Target->m_Pings, 1);
    EXPECT_FALSE(slow->IsRunning());
    EXPECT_TRUE(fixed->IsRunning());
    EXPECT_FALSE(slow->CanFastForward(left));
}

TEST_F(TimersTest, ModifiersAreCreatedButNotStarted)
{
    auto modifier = m_Target->CreateModifier("rotator", 0.0f);
    ASSERT_TRUE(modifier);
    EXPECT_EQ(modifier->GetName(), "Timers_rotator");
    EXPECT_TRUE(modifier->IsType(CModifier::GetStaticTypeInfoRaw()));
    EXPECT_FALSE(static_cast<CTimer*>(modifier.get())->IsRunning());
    EXPECT_NEAR(Interval(*modifier), 0.001, 1e-9);
    EXPECT_EQ(Text(*modifier, "Auto Delete"), "1");
    EXPECT_EQ(Text(*modifier, "Use Fast Forward"), "1");

    // A second modifier of the name replaces the first.
    auto again = m_Target->CreateModifier("rotator", 2.0f);
    ASSERT_TRUE(again);
    EXPECT_TRUE(WasDeleted(modifier.get()));
    EXPECT_EQ(m_Target->FindChild("Timers_rotator"), again);
}
} // namespace
} // namespace ox
