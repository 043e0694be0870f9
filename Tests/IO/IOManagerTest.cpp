// The IO manager against a stand-in hierarchy that records which operation ran
// on which thread and can hold an operation until the test lets it go.

#include "IO/IOManager.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "IO/MemoryStream.h"
#include "IO/StreamFactories.h"
#include "LogCapture.h"
#include "Platform/DispatchQueue.h"
#include "RttiTestSupport.h"
#include "Threading/Event.h"
#include "Threading/Thread.h"
#include "XMLParser/XMLFactories.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ox
{
namespace
{
std::string CurrentThreadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

// A manual-reset kernel event, open or closed.
class CGate
{
public:
    explicit CGate(bool open = true) { m_Event.Create(true, open); }
    void Open() { m_Event.Set(); }
    void Pass() { m_Event.Wait(); }
    bool WaitFor(uint32_t milliseconds) { return m_Event.Wait(milliseconds) == Event::WAIT_SIGNALLED; }

private:
    Event m_Event;
};

struct SCall
{
    std::string m_Operation;
    std::string m_Path;
    bool m_Clear = false;
    const IXMLNode* m_Node = nullptr;
    const CHierarchyObject* m_Parent = nullptr;
    const IStreamWriter* m_Writer = nullptr;
    uint32_t m_ThreadId = 0;
    std::string m_ThreadName;
};

SCall MakeCall(const char* operation, std::string_view path = {}, bool clear = false)
{
    SCall call;
    call.m_Operation = operation;
    call.m_Path = std::string(path);
    call.m_Clear = clear;
    return call;
}

class CFakeHierarchy final : public IHierarchy
{
public:
    const std::string& GetName() const override { return m_Name; }
    std::shared_ptr<CHierarchyObject> GetRoot() override { return nullptr; }
    std::shared_ptr<CHierarchyObject> FindObject(std::string_view) override { return nullptr; }
    std::shared_ptr<CHierarchyObject> FindObjectByGuid(const VELL_GUID&) override { return nullptr; }
    void EnterLocation() override {}
    void LeaveLocation() override {}
    void Update(float) override {}
    void PreRender() override {}
    std::shared_ptr<CHierarchyObject> HitTest(const vec2&, bool) override { return nullptr; }
    bool KeyboardKeyDown(int) override { return false; }
    bool KeyboardKeyUp(int) override { return false; }

    bool Load(std::string_view path, bool clear) override { return Run(MakeCall("Load", path, clear)); }
    bool Load(std::string_view path, const std::shared_ptr<CHierarchyObject>& parent) override
    {
        SCall call = MakeCall("LoadUnder", path);
        call.m_Parent = parent.get();
        return Run(call);
    }
    bool LoadFromNode(IXMLNode& node, bool clear) override
    {
        SCall call = MakeCall("LoadFromNode", {}, clear);
        call.m_Node = &node;
        return Run(call);
    }
    bool DoLoadFromNode(IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent) override
    {
        SCall call = MakeCall("DoLoadFromNode");
        call.m_Node = &node;
        call.m_Parent = parent.get();
        return Run(call);
    }
    void LoadResources() override { Run(MakeCall("LoadResources")); }
    bool SaveToStream(IStreamWriter& writer) override
    {
        SCall call = MakeCall("SaveToStream");
        call.m_Writer = &writer;
        return Run(call);
    }

    std::vector<SCall> Calls()
    {
        std::lock_guard lock(m_Lock);
        return m_Calls;
    }
    std::vector<std::string> Trace()
    {
        std::lock_guard lock(m_Lock);
        return m_Trace;
    }

    // Every operation enters, waits at the gate, and leaves.
    CGate m_Gate;
    CGate m_Entered{false};
    // Runs inside the operation after the gate.
    std::function<void()> m_During;

private:
    bool Run(SCall call)
    {
        call.m_ThreadId = GetCurrentThreadId();
        call.m_ThreadName = CurrentThreadName();
        {
            std::lock_guard lock(m_Lock);
            m_Trace.push_back("enter " + call.m_Operation + " " + call.m_Path);
        }
        m_Entered.Open();
        m_Gate.Pass();
        if (m_During)
        {
            m_During();
        }
        std::lock_guard lock(m_Lock);
        m_Trace.push_back("leave " + call.m_Operation + " " + call.m_Path);
        m_Calls.push_back(std::move(call));
        return true;
    }

    std::string m_Name = "fake";
    std::mutex m_Lock;
    std::vector<SCall> m_Calls;
    std::vector<std::string> m_Trace;
};

class CRecordingListener final : public IIOManagerListener
{
public:
    void OnLoadStarted(const std::shared_ptr<IIOManager>& manager) override { Record("started", manager); }
    void OnLoadNotStarted(const std::shared_ptr<IIOManager>& manager) override
    {
        Record("not started", manager);
    }
    void OnLoadFinished(const std::shared_ptr<IIOManager>& manager) override
    {
        Record("finished", manager);
        if (m_OnFinished)
        {
            m_OnFinished();
        }
    }

    std::vector<std::string> Events()
    {
        std::lock_guard lock(m_Lock);
        return m_Events;
    }
    std::vector<uint32_t> ThreadIds()
    {
        std::lock_guard lock(m_Lock);
        return m_ThreadIds;
    }

    std::function<void()> m_OnFinished;
    IIOManager* m_Expected = nullptr;

private:
    void Record(const char* what, const std::shared_ptr<IIOManager>& manager)
    {
        std::lock_guard lock(m_Lock);
        m_Events.push_back(manager.get() == m_Expected ? what : "wrong manager");
        m_ThreadIds.push_back(GetCurrentThreadId());
    }

    std::mutex m_Lock;
    std::vector<std::string> m_Events;
    std::vector<uint32_t> m_ThreadIds;
};

std::shared_ptr<IStreamWriter> MakeWriter()
{
    return Util::CreateStreamWriter(Util::CreateMemoryStream("saved"), true);
}

class IOManagerTest : public testing::Test
{
protected:
    // Counts every start and fails those the test asks to fail.
    std::shared_ptr<CIOManager> m_Manager = CIOManager::Create(
        [this](Thread& thread, ThreadFunction function, uint32_t stackSize, void* userData)
        {
            ++m_Starts;
            if (m_FailStarts > 0)
            {
                --m_FailStarts;
                return false;
            }
            m_StackSize = stackSize;
            return thread.Start(function, stackSize, userData);
        });
    std::shared_ptr<CFakeHierarchy> m_Hierarchy = std::make_shared<CFakeHierarchy>();
    std::atomic<int> m_Starts{0};
    std::atomic<int> m_FailStarts{0};
    std::atomic<uint32_t> m_StackSize{0};
};

TEST_F(IOManagerTest, EachRequestRunsItsHierarchyOperationOnItsOwnNamedThread)
{
    auto node = CreateXMLNode();
    ASSERT_TRUE(test::EnsureRegistered());
    auto owner = CHierarchy::Create("owner");
    auto parent = owner->CreateObject("slot", "CHierarchyObject", owner->GetRoot());
    auto writer = MakeWriter();
    struct SCase
    {
        std::function<bool()> m_Request;
        std::string m_Operation;
        std::string m_Path;
        bool m_Clear;
        const IXMLNode* m_Node;
        const CHierarchyObject* m_Parent;
        const IStreamWriter* m_Writer;
        std::string m_ThreadName;
    };
    const std::vector<SCase> cases = {
        {[&] { return m_Manager->AsyncLoadFile(m_Hierarchy, "level.vellmap", true); }, "Load",
         "level.vellmap", true, nullptr, nullptr, nullptr, "Loader thread"},
        {[&] { return m_Manager->AsyncLoadFile(m_Hierarchy, "other.vellmap", false); }, "Load",
         "other.vellmap", false, nullptr, nullptr, nullptr, "Loader thread"},
        {[&] { return m_Manager->AsyncLoadUnder(m_Hierarchy, "part.vellmap", parent); }, "LoadUnder",
         "part.vellmap", false, nullptr, parent.get(), nullptr, "Loader thread"},
        {[&] { return m_Manager->AsyncLoadFromNode(m_Hierarchy, node, true); }, "LoadFromNode", "", true,
         node.get(), nullptr, nullptr, "Loader thread"},
        {[&] { return m_Manager->AsyncLoadNodeUnder(m_Hierarchy, node, parent); }, "DoLoadFromNode", "",
         false, node.get(), parent.get(), nullptr, "Loader thread"},
        {[&] { return m_Manager->AsyncLoadResources(m_Hierarchy); }, "LoadResources", "", false, nullptr,
         nullptr, nullptr, "Loader thread"},
        {[&] { return m_Manager->AsyncSave(m_Hierarchy, writer); }, "SaveToStream", "", false, nullptr,
         nullptr, writer.get(), "Saver thread"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].m_Operation + " " + cases[i].m_Path);
        ASSERT_TRUE(cases[i].m_Request());
        m_Manager->WaitForIdle();
        const std::vector<SCall> calls = m_Hierarchy->Calls();
        ASSERT_EQ(calls.size(), i + 1);
        const SCall& call = calls.back();
        EXPECT_EQ(call.m_Operation, cases[i].m_Operation);
        EXPECT_EQ(call.m_Path, cases[i].m_Path);
        EXPECT_EQ(call.m_Clear, cases[i].m_Clear);
        EXPECT_EQ(call.m_Node, cases[i].m_Node);
        EXPECT_EQ(call.m_Parent, cases[i].m_Parent);
        EXPECT_EQ(call.m_Writer, cases[i].m_Writer);
        EXPECT_EQ(call.m_ThreadName, cases[i].m_ThreadName) << "named before the operation runs";
        EXPECT_NE(call.m_ThreadId, GetCurrentThreadId());
        if (i > 0)
        {
            EXPECT_NE(call.m_ThreadId, calls[i - 1].m_ThreadId) << "a thread of its own per request";
        }
    }
    EXPECT_GE(m_StackSize.load(), kMinimumThreadStackSize);
    EXPECT_EQ(m_Hierarchy.use_count(), 1) << "no worker keeps the hierarchy once idle";
    EXPECT_EQ(writer.use_count(), 1);
}

TEST_F(IOManagerTest, BusyUntilTheWorkerHasFinishedAndLetGoOfTheHierarchy)
{
    CGate gate(false);
    m_Hierarchy->m_During = [&] { gate.Pass(); };
    EXPECT_FALSE(m_Manager->IsBusy());
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "level.vellmap", true));
    ASSERT_TRUE(m_Hierarchy->m_Entered.WaitFor(10000));
    EXPECT_TRUE(m_Manager->IsBusy());
    EXPECT_TRUE(m_Manager->IsBusy()) << "asking does not take the manager";

    std::atomic<bool> idle{false};
    std::thread waiter(
        [&]
        {
            m_Manager->WaitForIdle();
            idle = true;
        });
    Sleep(20);
    EXPECT_FALSE(idle.load()) << "WaitForIdle returns only once the load has finished";
    gate.Open();
    waiter.join();
    EXPECT_TRUE(idle.load());
    EXPECT_FALSE(m_Manager->IsBusy());
    EXPECT_EQ(m_Hierarchy.use_count(), 1);
    EXPECT_EQ(m_Hierarchy->Calls().size(), 1u);
}

TEST_F(IOManagerTest, ASecondLoadWaitsUntilTheFirstHasFinished)
{
    auto second = std::make_shared<CFakeHierarchy>();
    CGate gate(false);
    m_Hierarchy->m_During = [&] { gate.Pass(); };
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "first", true));
    ASSERT_TRUE(m_Hierarchy->m_Entered.WaitFor(10000));

    std::atomic<bool> returned{false};
    std::thread caller(
        [&]
        {
            EXPECT_TRUE(m_Manager->AsyncLoadFile(second, "second", true));
            returned = true;
        });
    Sleep(20);
    EXPECT_FALSE(returned.load()) << "the second request waits in its first step";
    EXPECT_EQ(m_Starts.load(), 1);
    gate.Open();
    caller.join();
    m_Manager->WaitForIdle();

    EXPECT_EQ(m_Starts.load(), 2);
    const std::vector<std::string> first = m_Hierarchy->Trace();
    const std::vector<std::string> next = second->Trace();
    EXPECT_EQ(first, (std::vector<std::string>{"enter Load first", "leave Load first"}));
    EXPECT_EQ(next, (std::vector<std::string>{"enter Load second", "leave Load second"}));
}

// A request whose worker never starts has taken the busy event; it must give
// it back, or every later request and WaitForIdle would wait for ever.
TEST_F(IOManagerTest, RequestsThatStartNoWorkerLeaveTheManagerIdle)
{
    auto listener = std::make_shared<CRecordingListener>();
    listener->m_Expected = m_Manager.get();
    m_Manager->AddListener(listener);
    auto node = CreateXMLNode();
    auto writer = MakeWriter();
    struct SCase
    {
        const char* m_What;
        bool m_FailStart;
        std::function<bool()> m_Request;
        std::vector<std::string> m_Told;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> notStarted = {"started", "not started"};
    const std::vector<SCase> cases = {
        {"load of no hierarchy", false, [&] { return m_Manager->AsyncLoadFile(nullptr, "a", true); }, none},
        {"resources of no hierarchy", false, [&] { return m_Manager->AsyncLoadResources(nullptr); }, none},
        {"no node", false, [&] { return m_Manager->AsyncLoadFromNode(m_Hierarchy, nullptr, true); }, none},
        {"no node under", false, [&] { return m_Manager->AsyncLoadNodeUnder(m_Hierarchy, nullptr, nullptr); },
         none},
        {"save of no hierarchy", false, [&] { return m_Manager->AsyncSave(nullptr, writer); }, none},
        {"save to no writer", false, [&] { return m_Manager->AsyncSave(m_Hierarchy, nullptr); }, none},
        {"loader fails to start", true, [&] { return m_Manager->AsyncLoadFile(m_Hierarchy, "a", true); },
         notStarted},
        {"node loader fails to start", true,
         [&] { return m_Manager->AsyncLoadFromNode(m_Hierarchy, node, false); }, notStarted},
        {"saver fails to start", true, [&] { return m_Manager->AsyncSave(m_Hierarchy, writer); }, none},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        const int startsBefore = m_Starts.load();
        const size_t toldBefore = listener->Events().size();
        m_FailStarts = c.m_FailStart ? 1 : 0;
        EXPECT_FALSE(c.m_Request());
        EXPECT_EQ(m_Starts.load() - startsBefore, c.m_FailStart ? 1 : 0);
        const std::vector<std::string> events = listener->Events();
        EXPECT_EQ(std::vector<std::string>(events.begin() + toldBefore, events.end()), c.m_Told);
        ASSERT_FALSE(m_Manager->IsBusy()) << "the request kept the busy event";
        m_Manager->WaitForIdle();
    }
    EXPECT_TRUE(m_Hierarchy->Calls().empty());
    EXPECT_EQ(m_Hierarchy.use_count(), 1) << "a request that did not start keeps nothing";
    EXPECT_EQ(writer.use_count(), 1);

    // And the next request runs.
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "a", true));
    m_Manager->WaitForIdle();
    EXPECT_EQ(m_Hierarchy->Calls().size(), 1u);
}

// A failing operation on the worker still ends the operation: the failure is
// logged by the thread and the manager becomes idle.
TEST_F(IOManagerTest, AnOperationThatThrowsStillLeavesTheManagerIdle)
{
    test::ScopedLogCapture log;
    m_Hierarchy->m_During = [] { throw std::runtime_error("broken file"); };
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "broken", true));
    m_Manager->WaitForIdle();
    EXPECT_FALSE(m_Manager->IsBusy());
    EXPECT_EQ(log.Count("Thread failed with error: broken file"), 1u);
    EXPECT_EQ(m_Hierarchy.use_count(), 1);
    m_Hierarchy->m_During = nullptr;
    ASSERT_TRUE(m_Manager->AsyncLoadResources(m_Hierarchy));
    m_Manager->WaitForIdle();
}

TEST_F(IOManagerTest, ListenersAreKeptOnceAndToldAboutLoadsNotSaves)
{
    auto listener = std::make_shared<CRecordingListener>();
    listener->m_Expected = m_Manager.get();
    m_Manager->AddListener(listener);
    m_Manager->AddListener(listener);
    m_Manager->AddListener(nullptr);

    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "a", true));
    m_Manager->WaitForIdle();
    ASSERT_TRUE(m_Manager->AsyncSave(m_Hierarchy, MakeWriter()));
    m_Manager->WaitForIdle();
    EXPECT_EQ(listener->Events(), (std::vector<std::string>{"started", "finished"}));
    const std::vector<uint32_t> threads = listener->ThreadIds();
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0], GetCurrentThreadId()) << "started: on the requesting thread";
    EXPECT_EQ(threads[1], m_Hierarchy->Calls()[0].m_ThreadId) << "finished: on the loader thread";

    m_Manager->RemoveListener(listener);
    ASSERT_TRUE(m_Manager->AsyncLoadResources(m_Hierarchy));
    m_Manager->WaitForIdle();
    EXPECT_EQ(listener->Events().size(), 2u);

    auto other = std::make_shared<CRecordingListener>();
    m_Manager->AddListener(listener);
    m_Manager->AddListener(other);
    m_Manager->RemoveAllListeners();
    ASSERT_TRUE(m_Manager->AsyncLoadResources(m_Hierarchy));
    m_Manager->WaitForIdle();
    EXPECT_EQ(listener->Events().size(), 2u);
    EXPECT_TRUE(other->Events().empty());
}

// Listeners change the list from inside a notification and from other threads
// while loads notify: each notification goes to the list as it was when it
// began, and nothing reads the list while it changes.
TEST_F(IOManagerTest, TheListenerListMayChangeWhileListenersAreTold)
{
    auto self = std::make_shared<CRecordingListener>();
    auto late = std::make_shared<CRecordingListener>();
    self->m_Expected = late->m_Expected = m_Manager.get();
    std::weak_ptr<CRecordingListener> weakSelf = self;
    self->m_OnFinished = [&, weakSelf]
    {
        m_Manager->RemoveListener(weakSelf.lock());
        m_Manager->AddListener(late);
    };
    m_Manager->AddListener(self);
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "a", true));
    m_Manager->WaitForIdle();
    EXPECT_EQ(self->Events(), (std::vector<std::string>{"started", "finished"}));
    EXPECT_TRUE(late->Events().empty()) << "added during the notification: told from the next one";
    self->m_OnFinished = nullptr;

    std::atomic<bool> stop{false};
    std::thread churn(
        [&]
        {
            auto passing = std::make_shared<CRecordingListener>();
            passing->m_Expected = m_Manager.get();
            while (!stop)
            {
                m_Manager->AddListener(passing);
                m_Manager->RemoveListener(passing);
            }
        });
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(m_Manager->AsyncLoadResources(m_Hierarchy));
    }
    m_Manager->WaitForIdle();
    stop = true;
    churn.join();
    EXPECT_EQ(late->Events().size(), 40u);
}

// A worker that posts work to the main thread and waits for it: the main
// thread's waits keep running the dispatch queue, so they cannot deadlock.
TEST_F(IOManagerTest, MainThreadWaitsRunTheDispatchQueue)
{
    SetMainThread();
    std::atomic<int> ranOnMainThread{0};
    std::atomic<int> timedOut{0};
    m_Hierarchy->m_During = [&]
    {
        auto done = std::make_shared<CGate>(false);
        DispatchQueue::Post(
            [&, done]
            {
                ranOnMainThread += IsMainThread() ? 1 : 0;
                done->Open();
            },
            0);
        if (!done->WaitFor(10000))
        {
            ++timedOut;
        }
    };
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "first", true));
    // The second request waits behind the first on the main thread.
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "second", true));
    m_Manager->WaitForIdle();
    EXPECT_EQ(ranOnMainThread.load(), 2);
    EXPECT_EQ(timedOut.load(), 0);
}

// Dropping the manager while a worker runs: the worker keeps it alive until
// it has given the busy event back.
TEST_F(IOManagerTest, AWorkerKeepsItsManagerAlive)
{
    CGate gate(false);
    m_Hierarchy->m_During = [&] { gate.Pass(); };
    ASSERT_TRUE(m_Manager->AsyncLoadFile(m_Hierarchy, "a", true));
    std::weak_ptr<CIOManager> weak = m_Manager;
    m_Manager.reset();
    EXPECT_FALSE(weak.expired());
    gate.Open();
    for (int i = 0; i < 10000 && !weak.expired(); ++i)
    {
        Sleep(1);
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(m_Hierarchy->Calls().size(), 1u);
}

TEST(IOManagerInstanceTest, OneInstanceWhileHeldAndANewOneAfterwards)
{
    std::shared_ptr<IIOManager> first = GetIOManagerInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(GetIOManagerInstance(), first);
    EXPECT_NE(dynamic_cast<CIOManager*>(first.get()), nullptr);
    std::weak_ptr<IIOManager> weak = first;
    first.reset();
    EXPECT_TRUE(weak.expired()) << "only the holders keep it";
    EXPECT_TRUE(GetIOManagerInstance());
}
} // namespace
} // namespace ox
