#pragma once

// The IO manager (see IIOManager.h). Each request starts a worker thread of
// its own; the busy event is taken by the request on the calling thread and
// given back by the worker when its operation ends, or by the request itself
// on every path where no worker starts.

#include "IO/IIOManager.h"
#include "Threading/Event.h"
#include "Threading/Mutex.h"
#include "Threading/Thread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ox
{
class CIOManager final : public IIOManager, public std::enable_shared_from_this<CIOManager>
{
public:
    // Starts a worker thread on the given record; false when it cannot be
    // started. Thread::Start unless a test replaces it.
    using WorkerStarter =
        std::function<bool(Thread& thread, ThreadFunction function, uint32_t stackSize, void* userData)>;

    // An empty starter takes Thread::Start.
    static std::shared_ptr<CIOManager> Create(WorkerStarter starter = {});
    ~CIOManager() override;

    bool AsyncLoadNodeUnder(const std::shared_ptr<IHierarchy>& hierarchy,
                            const std::shared_ptr<IXMLNode>& node,
                            const std::shared_ptr<CHierarchyObject>& parent) override;
    bool AsyncLoadUnder(const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
                        const std::shared_ptr<CHierarchyObject>& parent) override;
    bool AsyncLoadFromNode(const std::shared_ptr<IHierarchy>& hierarchy,
                           const std::shared_ptr<IXMLNode>& node, bool clear) override;
    bool AsyncLoadFile(const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
                       bool clear) override;
    bool AsyncLoadResources(const std::shared_ptr<IHierarchy>& hierarchy) override;
    bool AsyncSave(const std::shared_ptr<IHierarchy>& hierarchy,
                   const std::shared_ptr<IStreamWriter>& writer) override;

    bool IsBusy() override;
    void WaitForIdle() override;

    void AddListener(const std::shared_ptr<IIOManagerListener>& listener) override;
    void RemoveListener(const std::shared_ptr<IIOManagerListener>& listener) override;
    void RemoveAllListeners() override;

private:
    enum ERequestKind : int
    {
        REQUEST_LOAD_FILE = 0,
        REQUEST_LOAD_FROM_NODE = 1,
        REQUEST_LOAD_UNDER = 2,
        REQUEST_LOAD_NODE_UNDER = 3,
        REQUEST_LOAD_RESOURCES = 4,
        REQUEST_SAVE = 5,
    };
    struct SRequest;

    explicit CIOManager(WorkerStarter starter);

    // Waits for the busy event and takes it.
    void TakeBusy();
    bool Load(ERequestKind kind, const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
              const std::shared_ptr<IXMLNode>& node, bool clear,
              const std::shared_ptr<CHierarchyObject>& parent);
    // Hands the request to a new worker; false (nothing started, the request
    // freed) when the worker cannot be started.
    bool StartWorker(std::unique_ptr<SRequest> request, const char* threadName);
    static int WorkerMain(void* userData, Thread* thread);
    static void RunOperation(SRequest& request);

    enum ENotification
    {
        NOTIFY_LOAD_STARTED,
        NOTIFY_LOAD_NOT_STARTED,
        NOTIFY_LOAD_FINISHED,
    };
    // Tells the listeners of the moment, from a copy of the list: a listener
    // may add or remove listeners (itself too) while it is told.
    void Notify(ENotification notification, const std::shared_ptr<IIOManager>& manager);

    WorkerStarter m_Starter;
    Event m_Busy; // signalled while idle; auto-reset
    Mutex m_ListenerLock;
    std::vector<std::shared_ptr<IIOManagerListener>> m_Listeners;
};
} // namespace ox
