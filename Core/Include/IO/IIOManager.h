#pragma once

// The IO manager runs one long hierarchy operation at a time on a worker
// thread of its own, so that the main thread keeps drawing frames: loading a
// hierarchy (from a file or an XML node, whole or under a parent), loading its
// resources, or saving it. Requests are strictly one after another: a request
// waits until the previous operation has finished. Loads run on a thread named
// "Loader thread", saves on one named "Saver thread"; no thread outlives its
// operation.
//
// A load request answers true once its worker has started and owns its
// arguments; the outcome of the hierarchy operation itself is not reported.
// A request that cannot start (an empty hierarchy, node or writer, or a worker
// that fails to start) answers false and leaves the manager idle.
//
// Waiting (a request behind a running one, WaitForIdle) on the main thread
// keeps running the main-thread dispatch queue, so a worker that posts work to
// the main thread and waits for it cannot deadlock the wait.

#include <memory>
#include <string_view>

namespace ox
{
class CHierarchyObject;
class IHierarchy;
class IIOManager;
class IStreamWriter;
class IXMLNode;

// Told about loads; saves are not reported.
//
// OnLoadStarted and OnLoadNotStarted come on the thread that made the request,
// OnLoadFinished on the loader thread while the manager is still busy. A
// listener must therefore not wait for the manager nor start a request from a
// notification (it would wait for itself), and must not touch main-thread
// state from OnLoadFinished: it posts that work to the main-thread dispatch
// queue (ox::DispatchQueue::Post) instead.
class IIOManagerListener
{
public:
    virtual ~IIOManagerListener() = default;

    virtual void OnLoadStarted(const std::shared_ptr<IIOManager>& manager) = 0;
    // The loader thread could not be started; the manager is idle again.
    virtual void OnLoadNotStarted(const std::shared_ptr<IIOManager>& manager) = 0;
    virtual void OnLoadFinished(const std::shared_ptr<IIOManager>& manager) = 0;
};

class IIOManager
{
public:
    virtual ~IIOManager() = default;

    // The node's objects under a parent of the hierarchy.
    virtual bool AsyncLoadNodeUnder(const std::shared_ptr<IHierarchy>& hierarchy,
                                    const std::shared_ptr<IXMLNode>& node,
                                    const std::shared_ptr<CHierarchyObject>& parent) = 0;
    // The file's objects under a parent of the hierarchy.
    virtual bool AsyncLoadUnder(const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
                                const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual bool AsyncLoadFromNode(const std::shared_ptr<IHierarchy>& hierarchy,
                                   const std::shared_ptr<IXMLNode>& node, bool clear) = 0;
    // The whole hierarchy from a file; clear empties it first.
    virtual bool AsyncLoadFile(const std::shared_ptr<IHierarchy>& hierarchy, std::string_view path,
                               bool clear) = 0;
    virtual bool AsyncLoadResources(const std::shared_ptr<IHierarchy>& hierarchy) = 0;
    virtual bool AsyncSave(const std::shared_ptr<IHierarchy>& hierarchy,
                           const std::shared_ptr<IStreamWriter>& writer) = 0;

    // True while an operation runs (or a request is being started).
    virtual bool IsBusy() = 0;
    // Returns once no operation runs.
    virtual void WaitForIdle() = 0;

    // A listener is kept once, however often it is added.
    virtual void AddListener(const std::shared_ptr<IIOManagerListener>& listener) = 0;
    virtual void RemoveListener(const std::shared_ptr<IIOManagerListener>& listener) = 0;
    virtual void RemoveAllListeners() = 0;
};

// The process-wide IO manager, made on first use. The engine core keeps it
// alive by holding the pointer; once every holder has let go, the next call
// makes a new one.
std::shared_ptr<IIOManager> GetIOManagerInstance();
} // namespace ox
