#include "IO/IOManager.h"

#include "HierarchyAndObjects/IHierarchy.h"
#include "IO/FileStream.h"
#include "Threading/MainThreadWait.h"
#include "Threading/ThreadFailure.h"

#include <cxxabi.h>
#include <string>

namespace ox
{
namespace
{
// Hierarchies load recursively, one frame per tree level; a deep tree must not
// run out of stack on the worker.
constexpr uint32_t kWorkerStackSize = 8 * 1024 * 1024;
// How often a main-thread wait runs the dispatch queue.
constexpr uint32_t kPumpIntervalMilliseconds = 1;
} // namespace

// What a request hands its worker. The worker owns it from the moment it has
// started, so nothing on the calling thread waits for it to copy anything.
struct CIOManager::SRequest
{
    ERequestKind m_Kind = REQUEST_LOAD_FILE;
    std::shared_ptr<CIOManager> m_Manager;
    std::shared_ptr<IHierarchy> m_Target;
    std::string m_Name;
    std::shared_ptr<IXMLNode> m_Node;
    bool m_Clear = false;
    std::shared_ptr<CHierarchyObject> m_Parent;
    std::shared_ptr<IStreamWriter> m_Writer;
    // Set once the calling thread has named the worker: the operation never
    // runs on an unnamed thread.
    std::shared_ptr<Event> m_Go;
};

std::shared_ptr<CIOManager> CIOManager::Create(WorkerStarter starter)
{
    if (!starter)
    {
        starter = [](Thread& thread, ThreadFunction function, uint32_t stackSize, void* userData)
        { return thread.Start(function, stackSize, userData); };
    }
    return std::shared_ptr<CIOManager>(new CIOManager(std::move(starter)));
}

CIOManager::CIOManager(WorkerStarter starter) : m_Starter(std::move(starter))
{
    m_Busy.Create(false, true);
}

// A worker still running holds its own pointer to the manager, so this never
// runs under one.
CIOManager::~CIOManager() = default;

bool CIOManager::AsyncLoadNodeUnder(const std::shared_ptr<IHierarchy>& hierarchy,
                                    const std::shared_ptr<IXMLNode>& node,
                                    const std::shared_ptr<CHierarchyObject>& parent)
{
    return Load(REQUEST_LOAD_NODE_UNDER, hierarchy, {}, node, false, parent);
}

bool CIOManager::AsyncLoadUnder(const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
                                const std::shared_ptr<CHierarchyObject>& parent)
{
    return Load(REQUEST_LOAD_UNDER, hierarchy, path, nullptr, false, parent);
}

bool CIOManager::AsyncLoadFromNode(const std::shared_ptr<IHierarchy>& hierarchy,
                                   const std::shared_ptr<IXMLNode>& node, bool clear)
{
    return Load(REQUEST_LOAD_FROM_NODE, hierarchy, {}, node, clear, nullptr);
}

bool CIOManager::AsyncLoadFile(const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
                               bool clear)
{
    return Load(REQUEST_LOAD_FILE, hierarchy, path, nullptr, clear, nullptr);
}

bool CIOManager::AsyncLoadResources(const std::shared_ptr<IHierarchy>& hierarchy)
{
    return Load(REQUEST_LOAD_RESOURCES, hierarchy, {}, nullptr, false, nullptr);
}

bool CIOManager::Load(ERequestKind kind, const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
                      const std::shared_ptr<IXMLNode>& node, bool clear,
                      const std::shared_ptr<CHierarchyObject>& parent)
{
    TakeBusy();
    const bool needsNode = kind == REQUEST_LOAD_FROM_NODE || kind == REQUEST_LOAD_NODE_UNDER;
    if (!hierarchy || (needsNode && !node))
    {
        // No worker will give the event back.
        m_Busy.Set();
        return false;
    }

    const std::shared_ptr<CIOManager> self = shared_from_this();
    auto request = std::make_unique<SRequest>();
    request->m_Kind = kind;
    request->m_Manager = self;
    request->m_Target = hierarchy;
    request->m_Name = std::string(path);
    request->m_Node = node;
    request->m_Clear = clear;
    request->m_Parent = parent;

    Notify(NOTIFY_LOAD_STARTED, self);
    if (!StartWorker(std::move(request), "Loader thread"))
    {
        Notify(NOTIFY_LOAD_NOT_STARTED, self);
        m_Busy.Set();
        return false;
    }
    return true;
}

bool CIOManager::AsyncSave(const std::shared_ptr<IHierarchy>& hierarchy,
                           const std::shared_ptr<IStreamWriter>& writer)
{
    TakeBusy();
    if (!hierarchy || !writer)
    {
        m_Busy.Set();
        return false;
    }
    auto request = std::make_unique<SRequest>();
    request->m_Kind = REQUEST_SAVE;
    request->m_Manager = shared_from_this();
    request->m_Target = hierarchy;
    request->m_Writer = writer;
    if (!StartWorker(std::move(request), "Saver thread"))
    {
        m_Busy.Set();
        return false;
    }
    return true;
}

bool CIOManager::StartWorker(std::unique_ptr<SRequest> request, const char* threadName)
{
    const auto go = std::make_shared<Event>();
    go->Create(true, false);
    request->m_Go = go;

    // A record of our own: the manager is idle again as soon as the worker
    // ends, possibly before this call returns, and the next request must not
    // share the record with it.
    Thread thread;
    if (!m_Starter(thread, &CIOManager::WorkerMain, kWorkerStackSize, request.get()))
    {
        return false;
    }
    request.release(); // the worker owns it now
    // The worker waits for go, so it is alive and its record still valid here.
    thread.SetName(threadName);
    thread.Close(); // never joined: the worker runs on by itself
    go->Set();
    return true;
}

int CIOManager::WorkerMain(void* userData, Thread*)
{
    std::unique_ptr<SRequest> request(static_cast<SRequest*>(userData));
    request->m_Go->Wait();
    const std::shared_ptr<CIOManager> manager = request->m_Manager;

    // However the operation ends, the worker lets go of the hierarchy and its
    // arguments and then gives the busy event back: whoever waited for the
    // manager to become idle finds the hierarchy no longer used here. A
    // failure is reported first, so whoever waited finds it logged.
    struct SGiveBack
    {
        CIOManager& m_Manager;
        std::unique_ptr<SRequest>& m_Request;
        ~SGiveBack()
        {
            m_Request.reset();
            m_Manager.m_Busy.Set();
        }
    } giveBack{*manager, request};

    try
    {
        RunOperation(*request);
        if (request->m_Kind != REQUEST_SAVE)
        {
            manager->Notify(NOTIFY_LOAD_FINISHED, manager);
        }
    }
    catch (abi::__forced_unwind&)
    {
        throw; // thread cancellation must unwind through
    }
    catch (...)
    {
        Internal::ReportThreadFailure(std::current_exception());
        return -1;
    }
    return 0;
}

void CIOManager::RunOperation(SRequest& request)
{
    IHierarchy& target = *request.m_Target;
    switch (request.m_Kind)
    {
    case REQUEST_LOAD_FILE:
        target.Load(request.m_Name, request.m_Clear);
        break;
    case REQUEST_LOAD_FROM_NODE:
        target.LoadFromNode(*request.m_Node, request.m_Clear);
        break;
    case REQUEST_LOAD_UNDER:
        target.Load(request.m_Name, request.m_Parent);
        break;
    case REQUEST_LOAD_NODE_UNDER:
        target.DoLoadFromNode(*request.m_Node, request.m_Parent);
        break;
    case REQUEST_LOAD_RESOURCES:
        target.LoadResources();
        break;
    case REQUEST_SAVE:
        // A save that failed leaves the file it was meant for as it was.
        if (!target.SaveToStream(*request.m_Writer))
            Util::FinishWrite(*request.m_Writer, false);
        break;
    }
}

void CIOManager::TakeBusy()
{
    if (!IsMainThread())
    {
        m_Busy.Wait();
        return;
    }
    // The running operation may wait for work it posted to the main thread.
    WaitDispatching([this](uint32_t slice) { return m_Busy.Wait(slice) == Event::WAIT_SIGNALLED; },
                    kPumpIntervalMilliseconds);
}

bool CIOManager::IsBusy()
{
    if (m_Busy.Wait(0) == Event::WAIT_SIGNALLED)
    {
        m_Busy.Set();
        return false;
    }
    return true;
}

void CIOManager::WaitForIdle()
{
    TakeBusy();
    m_Busy.Set();
}

void CIOManager::AddListener(const std::shared_ptr<IIOManagerListener>& listener)
{
    if (!listener)
    {
        return;
    }
    ScopedLock lock(m_ListenerLock);
    for (const auto& known : m_Listeners)
    {
        if (known == listener)
        {
            return;
        }
    }
    m_Listeners.push_back(listener);
}

void CIOManager::RemoveListener(const std::shared_ptr<IIOManagerListener>& listener)
{
    ScopedLock lock(m_ListenerLock);
    std::erase(m_Listeners, listener);
}

void CIOManager::RemoveAllListeners()
{
    ScopedLock lock(m_ListenerLock);
    m_Listeners.clear();
}

void CIOManager::Notify(ENotification notification, const std::shared_ptr<IIOManager>& manager)
{
    std::vector<std::shared_ptr<IIOManagerListener>> listeners;
    {
        ScopedLock lock(m_ListenerLock);
        listeners = m_Listeners;
    }
    for (const auto& listener : listeners)
    {
        switch (notification)
        {
        case NOTIFY_LOAD_STARTED:
            listener->OnLoadStarted(manager);
            break;
        case NOTIFY_LOAD_NOT_STARTED:
            listener->OnLoadNotStarted(manager);
            break;
        case NOTIFY_LOAD_FINISHED:
            listener->OnLoadFinished(manager);
            break;
        }
    }
}

std::shared_ptr<IIOManager> GetIOManagerInstance()
{
    static Mutex s_Lock;
    static std::weak_ptr<CIOManager> s_Instance;
    ScopedLock lock(s_Lock);
    if (std::shared_ptr<CIOManager> instance = s_Instance.lock())
    {
        return instance;
    }
    std::shared_ptr<CIOManager> instance = CIOManager::Create();
    s_Instance = instance;
    return instance;
}
} // namespace ox
