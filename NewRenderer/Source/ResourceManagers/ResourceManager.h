#pragma once

// The resources of one kind (images, fonts) by lower-case name. A name is
// created the first time it is asked for and kept until PurgeUnused drops it
// uncaptured or the manager goes. Every public operation that touches the
// table takes the manager's recursive lock; Find, FindLow and Get expect the
// caller to hold it.

#include "Interfaces/Resources/GfxResource.h"
#include "Interfaces/Resources/RendererUtils.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <google/dense_hash_map>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ox
{
// The two keys the table reserves for its own use (its empty and deleted
// markers); a resource can never be called either.
inline bool IsReservedResourceName(std::string_view lowName)
{
    return lowName.size() == 1 && (lowName[0] == '\xFE' || lowName[0] == '\xFF');
}

template <class T> class CResourceManager
{
public:
    using ResourcePtr = std::shared_ptr<T>;

    // destructorName is the function name the leak report at destruction is
    // logged under.
    explicit CResourceManager(const char* destructorName) : m_resources(16), m_destructorName(destructorName)
    {
        m_resources.set_empty_key(std::string(1, '\xFE'));
        m_resources.set_deleted_key(std::string(1, '\xFF'));
        m_resources.set_resizing_parameters(0.2f, 0.5f);
    }
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    virtual void FreeAll()
    {
        ScopedLock lock(m_lock);
        for (auto& entry : m_resources)
            entry.second->Free();
    }
    virtual void RestoreAll()
    {
        ScopedLock lock(m_lock);
        for (auto& entry : m_resources)
            entry.second->Restore();
    }

    virtual ~CResourceManager()
    {
        ScopedLock lock(m_lock);
        for (auto& entry : m_resources)
        {
            if (entry.second->IsCaptured())
                LogError(__FILE__, __LINE__, m_destructorName, 0, "Resource %s is still in use!",
                         entry.first.c_str());
        }
    }

    // Makes the resource of a lower-case name; empty when it cannot.
    virtual ResourcePtr Create(const std::string& lowName) = 0;
    // What a name that could not be created maps to; empty: nothing.
    virtual ResourcePtr CreateFallback() { return nullptr; }
    virtual ResourcePtr Find(const std::string& name) { return FindLow(Util::ToLower(name)); }
    virtual ResourcePtr FindLow(const std::string& lowName)
    {
        if (IsReservedResourceName(lowName))
            return nullptr;
        const auto found = m_resources.find(lowName);
        return found == m_resources.end() ? nullptr : found->second;
    }

    // The resource of a name, created (or its fallback) when absent.
    ResourcePtr Get(const std::string& name)
    {
        if (name.empty())
            return nullptr;
        const std::string lowName = Util::ToLower(name);
        if (IsReservedResourceName(lowName))
            return nullptr;
        if (ResourcePtr found = FindLow(lowName))
            return found;
        ResourcePtr created = Create(lowName);
        if (!created)
            created = CreateFallback();
        if (created)
            m_resources[lowName] = created;
        return created;
    }

    ResourcePtr GetLocked(const std::string& name)
    {
        ScopedLock lock(m_lock);
        return Get(name);
    }

    std::shared_ptr<CGfxResource> CaptureByName(const std::string& name)
    {
        ScopedLock lock(m_lock);
        const ResourcePtr resource = Get(name);
        return resource ? resource->Capture() : nullptr;
    }

    // Drops every resource nobody holds a capture of.
    void PurgeUnused()
    {
        ScopedLock lock(m_lock);
        for (auto it = m_resources.begin(); it != m_resources.end(); ++it)
        {
            if (it->second->IsCaptured())
                continue;
            // The table keeps an erased slot's value until the slot is reused:
            // let go of the resource first. Erasing keeps iterators valid.
            it->second.reset();
            m_resources.erase(it);
        }
    }

    void RefreshCaptured()
    {
        ScopedLock lock(m_lock);
        for (auto& entry : m_resources)
            entry.second->RefreshIfCaptured();
    }

    // For callers that need several operations as one step.
    Mutex& GetLock() { return m_lock; }
    size_t GetCount()
    {
        ScopedLock lock(m_lock);
        return m_resources.size();
    }

protected:
    // Stores under a lower-case name the caller already made; the caller holds the lock.
    void Store(const std::string& lowName, const ResourcePtr& resource) { m_resources[lowName] = resource; }

private:
    google::dense_hash_map<std::string, ResourcePtr, std::hash<std::string>> m_resources;
    Mutex m_lock;
    const char* m_destructorName;
};
} // namespace ox
