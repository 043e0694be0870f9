// Trigger definitions, run-time triggers and their connections, the trigger
// services of the reflected object base, and script-event definitions.

#include "FunctionInfo/Trigger.h"
#include "LogCapture.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "RTTI/MemberIdentity.h"
#include "RTTI/ObjectTable.h"
#include "RTTI/RttiCommon.h"
#include "RTTI/ScriptEventDefImpl.h"
#include "RTTI/TriggerDefImpl.h"
#include "RttiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
// Objects that name themselves, so that error messages can be checked.
class CTrigTestNamed : public CRttiClass
{
    OX_RTTI_CLASS(CTrigTestNamed, CRttiClass)
public:
    const std::string& GetName() const override { return m_Name; }
    void AssignName(std::string_view name) override { m_Name = name; }

private:
    std::string m_Name;
};

// Raises "OnValue" (int), "OnPing" () and "OnPair" (int, const vec2&).
class CTrigTestSource : public CTrigTestNamed
{
    OX_RTTI_CLASS(CTrigTestSource, CTrigTestNamed)
};

class CTrigTestSink : public CTrigTestNamed
{
    OX_RTTI_CLASS(CTrigTestSink, CTrigTestNamed)
public:
    void OnValue(int value)
    {
        m_Values.push_back(value);
        if (m_Hook)
            m_Hook();
    }
    void Other(int) { ++m_Others; }
    void Ping()
    {
        ++m_Pings;
        if (m_Hook)
            m_Hook();
    }
    void OnPoint(const vec2& point) { m_Point = point; }
    void Greet(const SEventCallInfo& info) { m_Sender = info.GetSender(); }

    std::vector<int> m_Values;
    int m_Others = 0;
    int m_Pings = 0;
    vec2 m_Point;
    std::shared_ptr<CRttiClass> m_Sender;
    std::function<void()> m_Hook;
};

// Declares an "OnValue" trigger of its own.
class CTrigTestStranger : public CTrigTestNamed
{
    OX_RTTI_CLASS(CTrigTestStranger, CTrigTestNamed)
};

namespace
{
CScriptEventDefSpawner* s_TrigTestSourceEvents = nullptr;
CScriptEventDefSpawnerImpl<void(int)> s_TrigTestOnClick(&s_TrigTestSourceEvents, "OnClick", "Click");
CScriptEventDefSpawnerImpl<bool(const vec2&, float)> s_TrigTestOnDrag(&s_TrigTestSourceEvents, "OnDrag",
                                                                      "Drag");
} // namespace

OX_RTTI_IMPLEMENT(CTrigTestNamed, "CTrigTestNamed", 0)
OX_RTTI_IMPLEMENT_EX(CTrigTestSource, "CTrigTestSource", 0, &s_TrigTestSourceEvents)
OX_RTTI_IMPLEMENT(CTrigTestSink, "CTrigTestSink", 0)
OX_RTTI_IMPLEMENT(CTrigTestStranger, "CTrigTestStranger", 0)

bool CTrigTestNamed::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CTrigTestSource::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnValue"));
    type->AddTriggerDef(MakeTriggerDef<void()>("OnPing"));
    type->AddTriggerDef(MakeTriggerDef<void(int, const vec2&)>("OnPair"));
    return true;
}

bool CTrigTestSink::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("OnValue", &CTrigTestSink::OnValue));
    type->AddFunction(MakeFunctionDef("Other", &CTrigTestSink::Other));
    type->AddFunction(MakeFunctionDef("Ping", &CTrigTestSink::Ping));
    type->AddFunction(MakeFunctionDef("OnPoint", &CTrigTestSink::OnPoint));
    type->AddFunction(MakeFunctionDef("Greet", &CTrigTestSink::Greet));
    return true;
}

bool CTrigTestStranger::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddTriggerDef(MakeTriggerDef<void(int)>("OnValue"));
    return true;
}

namespace
{
// One counter for every class, so that no two objects share a GUID.
uint32_t g_ObjectCounter = 0;

template <class T> std::shared_ptr<T> Create(const std::string& name)
{
    VELL_GUID guid;
    guid.m_guid.Data1 = ++g_ObjectCounter;
    guid.m_guid.Data2 = 0x7416; // this file's objects
    auto object = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(guid, name));
    if (object)
        ObjectTable::Register(*object);
    return object;
}

template <class Sig> std::shared_ptr<CTriggerImpl<Sig>> Typed(const std::shared_ptr<CTrigger>& trigger)
{
    return std::dynamic_pointer_cast<CTriggerImpl<Sig>>(trigger);
}

size_t CountConnections(CRttiClass& object)
{
    size_t count = 0;
    for (size_t i = 0; i < object.GetTriggersCount(); ++i)
        count += object.GetTriggerAt(i)->GetConnectionCount();
    return count;
}

class TriggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::EnsureRegistered());
        m_Source = Create<CTrigTestSource>("source");
        m_SinkA = Create<CTrigTestSink>("sinkA");
        m_SinkB = Create<CTrigTestSink>("sinkB");
        ASSERT_TRUE(m_Source && m_SinkA && m_SinkB);
    }

    static std::shared_ptr<CTriggerDef> Def(const char* name)
    {
        return CTrigTestSource::GetStaticTypeInfo()->FindTriggerDef(name);
    }

    int FireValue(int value)
    {
        return Typed<void(int)>(m_Source->GetOrCreateTrigger("OnValue"))->Fire(value);
    }

    std::shared_ptr<CTrigTestSource> m_Source;
    std::shared_ptr<CTrigTestSink> m_SinkA;
    std::shared_ptr<CTrigTestSink> m_SinkB;
};
} // namespace

TEST_F(TriggerTest, DefinitionsHaveIdentityAndSignature)
{
    std::shared_ptr<CTriggerDef> onValue = Def("OnValue");
    ASSERT_NE(onValue, nullptr);
    EXPECT_EQ(onValue->GetName(), "OnValue");
    EXPECT_TRUE(SameIdentity(onValue->GetGUID(), GenerateGuid("CTriggerDef", "CTrigTestSource", "OnValue")));
    EXPECT_EQ(onValue->GetPathHash(), GenerateRTTIPathHash("CTriggerDef", "CTrigTestSource", "OnValue"));
    EXPECT_EQ(onValue->GetScopeClass(), CTrigTestSource::GetStaticTypeInfo());
    // void(int): the one function type of the sink's OnValue.
    std::shared_ptr<CFunctionDef> handler = CTrigTestSink::GetStaticTypeInfo()->FindFunction("OnValue");
    EXPECT_EQ(onValue->GetFunctionType(), handler->GetType());
    EXPECT_EQ(Def("OnPair")->GetFunctionType()->GetArgsCount(), 2u);
    EXPECT_LT(onValue->GetSerialNumber(), Def("OnPing")->GetSerialNumber());
    // The stranger's definition of the same name is another one.
    std::shared_ptr<CTriggerDef> foreign = CTrigTestStranger::GetStaticTypeInfo()->FindTriggerDef("OnValue");
    EXPECT_FALSE(SameIdentity(foreign->GetGUID(), onValue->GetGUID()));
    EXPECT_NE(Typed<void(int)>(onValue->CreateTrigger()), nullptr);
}

TEST_F(TriggerTest, FiringResults)
{
    // No trigger yet: 3, and none is created.
    EXPECT_EQ(m_Source->FireTrigger("OnPing"), TR_NO_TRIGGER);
    EXPECT_EQ(m_Source->FireTrigger(Def("OnPing")), TR_NO_TRIGGER);
    EXPECT_EQ(m_Source->FireTrigger("NoSuchTrigger"), TR_NO_TRIGGER);
    EXPECT_EQ(m_Source->GetTriggersCount(), 0u);

    // A trigger without connections: 2.
    std::shared_ptr<CTrigger> ping = m_Source->GetOrCreateTrigger("OnPing");
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(m_Source->GetTriggersCount(), 1u);
    EXPECT_EQ(m_Source->GetTriggerAt(0), ping);
    EXPECT_EQ(m_Source->FireTrigger("OnPing"), TR_NOT_CALLED);

    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnPing", m_SinkA, "Ping"));
    EXPECT_EQ(m_Source->FireTrigger("OnPing"), TR_CALLED);
    EXPECT_EQ(m_SinkA->m_Pings, 1);

    // A trigger with an argument fired without one: 4, nothing called.
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkA, "OnValue"));
    EXPECT_EQ(m_Source->FireTrigger("OnValue"), TR_TOO_FEW_ARGUMENTS);
    EXPECT_TRUE(m_SinkA->m_Values.empty());
    EXPECT_EQ(FireValue(5), TR_CALLED);
    EXPECT_EQ(m_SinkA->m_Values, std::vector<int>{5});

    // The target is gone: nothing is called.
    m_SinkA.reset();
    EXPECT_EQ(m_Source->FireTrigger("OnPing"), TR_NOT_CALLED);
    EXPECT_EQ(FireValue(6), TR_NOT_CALLED);
}

TEST_F(TriggerTest, HandlersMayTakeALeadingPartOfTheArguments)
{
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnPair", m_SinkA, "OnValue"));
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnPair", m_SinkA, "Ping"));
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnPair", m_SinkA, "Greet"));
    // The second argument alone does not suit: OnPoint takes a vec2 first.
    EXPECT_FALSE(m_Source->ConnectTriggerTo("OnPair", m_SinkA, "OnPoint", false));
    auto pair = Typed<void(int, const vec2&)>(m_Source->FindTrigger("OnPair"));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->Fire(9, vec2{1.0f, 2.0f}), TR_CALLED);
    EXPECT_EQ(m_SinkA->m_Values, std::vector<int>{9});
    EXPECT_EQ(m_SinkA->m_Pings, 1);
    // Typed firing names the raising object as the sender.
    EXPECT_EQ(m_SinkA->m_Sender, m_Source);
}

TEST_F(TriggerTest, ConnectionRemovedWhileFiringIsNotCalled)
{
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkA, "OnValue"));
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkB, "OnValue"));
    CTrigTestSource* source = m_Source.get();
    const std::shared_ptr<CRttiClass> sinkB = m_SinkB;
    m_SinkA->m_Hook = [source, sinkB] { source->DisconnectTriggerFrom("OnValue", sinkB, "OnValue"); };
    EXPECT_EQ(FireValue(1), TR_CALLED);
    EXPECT_EQ(m_SinkA->m_Values, std::vector<int>{1});
    EXPECT_TRUE(m_SinkB->m_Values.empty());
}

TEST_F(TriggerTest, LongConnectionListsBehaveAlike)
{
    // More connections than the firing keeps on its stack.
    std::vector<std::shared_ptr<CTrigTestSink>> sinks;
    for (int i = 0; i < 12; ++i)
    {
        sinks.push_back(Create<CTrigTestSink>("sink" + std::to_string(i)));
        ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", sinks.back(), "OnValue"));
    }
    CTrigTestSource* source = m_Source.get();
    const std::shared_ptr<CRttiClass> last = sinks.back();
    sinks.front()->m_Hook = [source, last] { source->DisconnectTriggerFrom("OnValue", last, "OnValue"); };
    EXPECT_EQ(FireValue(3), TR_CALLED);
    for (size_t i = 0; i + 1 < sinks.size(); ++i)
        EXPECT_EQ(sinks[i]->m_Values, std::vector<int>{3}) << i;
    EXPECT_TRUE(sinks.back()->m_Values.empty());
}

TEST_F(TriggerTest, TriggerRemovedWhileFiringFinishesItsRound)
{
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkA, "OnValue"));
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkB, "OnValue"));
    CTrigTestSource* source = m_Source.get();
    m_SinkA->m_Hook = [source] { source->RemoveTrigger("OnValue"); };
    // Only the object's list holds the trigger while it fires.
    auto* trigger = static_cast<CTriggerImpl<void(int)>*>(m_Source->FindTrigger("OnValue").get());
    EXPECT_EQ(trigger->Fire(4), TR_CALLED);
    EXPECT_EQ(m_SinkB->m_Values, std::vector<int>{4});
    EXPECT_EQ(m_Source->FindTrigger("OnValue"), nullptr);
}

TEST_F(TriggerTest, ConnectAppendsAndConnectUniqueDoesNot)
{
    EXPECT_TRUE(m_Source->ConnectUniqueTriggerTo("OnValue", m_SinkA, "OnValue"));
    EXPECT_TRUE(m_Source->ConnectUniqueTriggerTo("OnValue", m_SinkA, "OnValue"));
    EXPECT_TRUE(m_Source->ConnectUniqueTriggerTo(Def("OnValue"), m_SinkA, "OnValue"));
    EXPECT_EQ(m_Source->FindTrigger("OnValue")->GetConnectionCount(), 1u);
    EXPECT_TRUE(m_Source->ConnectUniqueTriggerTo("OnValue", m_SinkB, "OnValue"));
    EXPECT_TRUE(m_Source->ConnectUniqueTriggerTo("OnValue", m_SinkA, "Other"));
    EXPECT_EQ(m_Source->FindTrigger("OnValue")->GetConnectionCount(), 3u);
    EXPECT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkA, "OnValue"));
    EXPECT_TRUE(m_Source->ConnectTriggerTo(Def("OnValue"), m_SinkA, "OnValue"));
    EXPECT_EQ(m_Source->FindTrigger("OnValue")->GetConnectionCount(), 5u);
    EXPECT_EQ(FireValue(2), TR_CALLED);
    EXPECT_EQ(m_SinkA->m_Values, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(m_SinkA->m_Others, 1);

    std::shared_ptr<FunctionBase> first = m_Source->FindTrigger("OnValue")->GetConnection(0);
    EXPECT_EQ(first->GetFunctionName(), "OnValue");
    EXPECT_TRUE(SameRecord(first->GetTarget(), m_SinkA->GetGUID()));
}

TEST_F(TriggerTest, ConnectionErrorsAreReported)
{
    auto stranger = Create<CTrigTestStranger>("stranger");
    std::shared_ptr<CTriggerDef> foreign = CTrigTestStranger::GetStaticTypeInfo()->FindTriggerDef("OnValue");
    struct Case
    {
        const char* what;
        std::function<bool(bool)> connect;
        const char* message;
    };
    CTrigTestSource& source = *m_Source;
    const std::shared_ptr<CRttiClass> sink = m_SinkA;
    const Case cases[] = {
        {"no target", [&](bool r) { return source.ConnectTriggerTo("OnValue", nullptr, "OnValue", r); },
         "Can't connect trigger - no target given for trigger OnValue"},
        {"no definition", [&](bool r) { return source.ConnectTriggerTo("Missing", sink, "OnValue", r); },
         "Can't connect trigger - no definition of trigger Missing in CTrigTestSource"},
        {"no function", [&](bool r) { return source.ConnectTriggerTo("OnValue", sink, "Missing", r); },
         "Can't connect trigger - no function Missing in sinkA"},
        {"unique, no function",
         [&](bool r) { return source.ConnectUniqueTriggerTo("OnValue", sink, "Missing", r); },
         "Can't connect unique trigger - no function Missing in sinkA"},
        {"signature does not suit",
         [&](bool r) { return source.ConnectTriggerTo("OnValue", sink, "OnPoint", r); },
         "Can't connect trigger - no function OnPoint in sinkA"},
        {"foreign definition", [&](bool r) { return source.ConnectTriggerTo(foreign, sink, "OnValue", r); },
         "Can't connect trigger - given definition is not from CTrigTestSource"},
        {"no definition given",
         [&](bool r)
         { return source.ConnectUniqueTriggerTo(std::shared_ptr<CTriggerDef>(), sink, "OnValue", r); },
         "Can't connect trigger - given definition is not from CTrigTestSource"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            test::ScopedLogCapture log;
            EXPECT_FALSE(c.connect(true));
            EXPECT_EQ(log.Count(c.message), 1u);
        }
        {
            // Silent forms: the function lookup still reports its own error.
            test::ScopedLogCapture log;
            EXPECT_FALSE(c.connect(false));
            EXPECT_EQ(log.Count(c.message), std::string(c.message).find("no function") != std::string::npos);
        }
    }
    EXPECT_EQ(m_Source->GetTriggersCount(), 0u);
    EXPECT_FALSE(stranger->ConnectTriggerTo(Def("OnValue"), sink, "OnValue", false));
}

TEST_F(TriggerTest, DisconnectRemovesTheEmptiedTrigger)
{
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkA, "OnValue"));
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkB, "OnValue"));
    EXPECT_FALSE(m_Source->DisconnectTriggerFrom("OnValue", m_SinkA, "Other"));
    EXPECT_TRUE(m_Source->DisconnectTriggerFrom("OnValue", m_SinkA, "OnValue"));
    EXPECT_EQ(m_Source->GetTriggersCount(), 1u);
    EXPECT_TRUE(m_Source->DisconnectTriggerFrom(Def("OnValue"), m_SinkB, "OnValue"));
    EXPECT_EQ(m_Source->GetTriggersCount(), 0u);
    EXPECT_FALSE(m_Source->DisconnectTriggerFrom(Def("OnValue"), m_SinkB, "OnValue"));
    EXPECT_FALSE(m_Source->DisconnectTriggerFrom("OnValue", nullptr, "OnValue"));
    auto stranger = Create<CTrigTestStranger>("stranger");
    EXPECT_FALSE(stranger->DisconnectTriggerFrom(Def("OnValue"), m_SinkB, "OnValue"));
}

TEST_F(TriggerTest, DisconnectTriggersAppliesEveryGivenCriterion)
{
    const auto onlyPing = [](const CFunctionDef& function) { return function.GetName() == "Ping"; };
    struct Case
    {
        const char* what;
        bool byDefinition;
        const char* name;
        bool bySinkA;
        bool (*filter)(const CFunctionDef&);
        size_t remaining;
    };
    const Case cases[] = {
        {"everything", false, "", false, nullptr, 0},
        {"one trigger", true, "", false, nullptr, 1},
        {"by name", false, "OnValue", false, nullptr, 2},
        {"by target", false, "", true, nullptr, 1},
        {"by filter", false, "", false, onlyPing, 3},
        {"name and target", false, "OnValue", true, nullptr, 3},
        {"nothing matches", false, "Nothing", false, nullptr, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto source = Create<CTrigTestSource>("source");
        ASSERT_TRUE(source->ConnectTriggerTo("OnValue", m_SinkA, "OnValue"));
        ASSERT_TRUE(source->ConnectTriggerTo("OnValue", m_SinkA, "Other"));
        ASSERT_TRUE(source->ConnectTriggerTo("OnValue", m_SinkB, "OnValue"));
        ASSERT_TRUE(source->ConnectTriggerTo("OnPing", m_SinkA, "Ping"));
        const bool removed = source->DisconnectTriggers(c.byDefinition ? Def("OnValue") : nullptr, c.name,
                                                        c.bySinkA ? m_SinkA.get() : nullptr, c.filter);
        EXPECT_EQ(removed, c.remaining != 4);
        EXPECT_EQ(CountConnections(*source), c.remaining);
        EXPECT_EQ(source->GetTriggersCount(), 2u); // triggers stay
    }
}

TEST_F(TriggerTest, TriggerLookupAndCreation)
{
    EXPECT_EQ(m_Source->FindTrigger(Def("OnValue")), nullptr);
    std::shared_ptr<CTrigger> value = m_Source->GetOrCreateTrigger(Def("OnValue"));
    std::shared_ptr<CTrigger> ping = m_Source->GetOrCreateTrigger("OnPing");
    ASSERT_TRUE(value && ping);
    EXPECT_EQ(m_Source->GetOrCreateTrigger("OnValue"), value);
    EXPECT_EQ(m_Source->GetTriggersCount(), 2u);
    EXPECT_EQ(m_Source->GetTriggerAt(0), ping); // newest first
    EXPECT_EQ(m_Source->GetTriggerAt(1), value);
    EXPECT_EQ(m_Source->GetTriggerAt(2), nullptr);
    EXPECT_EQ(value->GetName(), "OnValue");

    const std::shared_ptr<CFunctionType> intType = Def("OnValue")->GetFunctionType();
    EXPECT_EQ(m_Source->FindTrigger("OnValue", intType), value);
    EXPECT_EQ(m_Source->FindTrigger("OnPing", intType), nullptr);
    EXPECT_EQ(m_Source->GetOrCreateTrigger("OnPair", intType), nullptr);
    EXPECT_EQ(m_Source->GetOrCreateTrigger("Missing"), nullptr);
    // A definition of another class.
    std::shared_ptr<CTriggerDef> foreign = CTrigTestStranger::GetStaticTypeInfo()->FindTriggerDef("OnValue");
    EXPECT_EQ(m_Source->GetOrCreateTrigger(foreign), nullptr);
    EXPECT_EQ(m_Source->FindTrigger(foreign), nullptr);
    EXPECT_EQ(m_Source->GetTriggersCount(), 2u);

    EXPECT_TRUE(m_Source->RemoveTrigger("OnPing"));
    EXPECT_FALSE(m_Source->RemoveTrigger("OnPing"));
    EXPECT_TRUE(m_Source->RemoveTrigger(Def("OnValue")));
    EXPECT_EQ(m_Source->GetTriggersCount(), 0u);
}

TEST_F(TriggerTest, ConnectionListEdges)
{
    std::shared_ptr<CTrigger> trigger = m_Source->GetOrCreateTrigger("OnValue");
    EXPECT_EQ(trigger->GetConnection(0), nullptr);
    EXPECT_FALSE(trigger->RemoveConnection(0));
    // An empty connection is skipped.
    std::shared_ptr<FunctionBase> empty = trigger->AddConnection();
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(FireValue(1), TR_NOT_CALLED);
    // It only binds functions that suit the trigger.
    std::shared_ptr<CClassTypeInfo> sinkType = CTrigTestSink::GetStaticTypeInfo();
    EXPECT_FALSE(sinkType->FindFunction("OnPoint")->MakeFunction(empty.get(), m_SinkA->GetGUID()));
    EXPECT_TRUE(sinkType->FindFunction("OnValue")->MakeFunction(empty.get(), m_SinkA->GetGUID()));
    EXPECT_EQ(FireValue(1), TR_CALLED);
    EXPECT_TRUE(trigger->RemoveConnection(0));
    EXPECT_EQ(trigger->GetConnectionCount(), 0u);
}

TEST_F(TriggerTest, CopyFromTakesConnectionsOfTheSameSignature)
{
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkA, "OnValue"));
    ASSERT_TRUE(m_Source->ConnectTriggerTo("OnValue", m_SinkB, "OnValue"));
    auto copy = Create<CTrigTestSource>("copy");
    std::shared_ptr<CTrigger> target = copy->GetOrCreateTrigger("OnValue");
    target->AddConnection();
    EXPECT_FALSE(target->CopyFrom(*m_Source->GetOrCreateTrigger("OnPing"), true));
    EXPECT_EQ(target->GetConnectionCount(), 1u);
    EXPECT_TRUE(target->CopyFrom(*m_Source->FindTrigger("OnValue"), true));
    EXPECT_EQ(target->GetConnectionCount(), 2u);
    EXPECT_EQ(Typed<void(int)>(target)->Fire(8), TR_CALLED);
    EXPECT_EQ(m_SinkA->m_Values, std::vector<int>{8});
    EXPECT_EQ(m_SinkB->m_Values, std::vector<int>{8});
    // Independent copies: disconnecting the original leaves the copy.
    EXPECT_TRUE(m_Source->DisconnectTriggerFrom("OnValue", m_SinkA, "OnValue"));
    EXPECT_EQ(target->GetConnectionCount(), 2u);
}

TEST_F(TriggerTest, ListingFunctionsAndTriggersBySignature)
{
    const std::shared_ptr<CFunctionType> intType = Def("OnValue")->GetFunctionType();
    std::vector<std::string> names;
    EXPECT_TRUE(m_SinkA->ListFunctionsByType(intType, names));
    EXPECT_EQ(names, (std::vector<std::string>{"OnValue", "Other"}));
    // Appends, and answers from the final size.
    std::vector<std::string> prefilled{"x"};
    EXPECT_TRUE(m_SinkA->ListFunctionsByType(Def("OnPair")->GetFunctionType(), prefilled));
    EXPECT_EQ(prefilled.size(), 1u);
    std::vector<std::string> none;
    EXPECT_FALSE(m_SinkA->ListFunctionsByType(Def("OnPair")->GetFunctionType(), none));

    std::vector<std::string> triggers;
    const auto ping = CTrigTestSink::GetStaticTypeInfo()->FindFunction("Ping");
    EXPECT_TRUE(m_Source->ListTriggerDefsForFunction(*ping, triggers));
    EXPECT_EQ(triggers, std::vector<std::string>{"OnPing"});

    EXPECT_EQ(m_Source->GetTriggerDefsCount(), 3u);
    EXPECT_EQ(m_Source->GetTriggerDefAt(3), nullptr);
    // A class's own trigger definitions stay its own: the super class and
    // the siblings that share it never see them.
    EXPECT_EQ(CTrigTestNamed::GetStaticTypeInfo()->GetTriggerDefsCount(), 0u);
    EXPECT_FALSE(CTrigTestNamed::GetStaticTypeInfo()->FindTriggerDef("OnPing"));
    EXPECT_FALSE(CTrigTestSink::GetStaticTypeInfo()->FindTriggerDef("OnPing"));
    EXPECT_FALSE(CTrigTestStranger::GetStaticTypeInfo()->FindTriggerDef("OnPing"));
    EXPECT_GE(m_SinkA->GetFunctionsCount(), 7u); // five own, two inherited "log"
    EXPECT_EQ(m_SinkA->GetFunctionAt(m_SinkA->GetFunctionsCount()), nullptr);
}

TEST_F(TriggerTest, ScriptEventsAreSpawnedPerClass)
{
    std::shared_ptr<CClassTypeInfo> type = CTrigTestSource::GetStaticTypeInfo();
    std::shared_ptr<CScriptEventDef> click = type->FindScriptEvent("SEV_OnClick");
    std::shared_ptr<CScriptEventDef> drag = type->FindScriptEvent("SEV_OnDrag");
    ASSERT_TRUE(click && drag);
    EXPECT_EQ(click->GetDisplayName(), "Click");
    EXPECT_TRUE(
        SameIdentity(click->GetGUID(), GenerateGuid("CScriptEventDef", "CTrigTestSource", "SEV_OnClick")));
    EXPECT_EQ(click->GetScopeClass(), type);
    EXPECT_EQ(click->GetFunctionType(), Def("OnValue")->GetFunctionType());
    ASSERT_EQ(drag->GetArgTypes().size(), 2u);
    EXPECT_EQ(drag->GetArgTypes()[0].ToString(), "6.vec2");
    EXPECT_EQ(drag->GetArgTypes()[1].ToString(), "0.float");
    EXPECT_EQ(drag->GetFunctionType()->GetArgsCount(), 2u);
    EXPECT_NE(click->GetIndex(), drag->GetIndex());
    // Spawned for the class that declares them, not for its super class.
    EXPECT_FALSE(CTrigTestNamed::GetStaticTypeInfo()->FindScriptEvent("SEV_OnClick"));
    EXPECT_FALSE(CTrigTestSink::GetStaticTypeInfo()->FindScriptEvent("SEV_OnClick"));

    // The definition exists once: a second spawn is refused.
    test::ScopedLogCapture log;
    EXPECT_EQ(s_TrigTestOnClick.Spawn(), nullptr);
    EXPECT_EQ(log.Count("ASSERTION FAILED: false && \"s_StaticData.m_pInstance==nullptr\""), 1u);
}
} // namespace ox
