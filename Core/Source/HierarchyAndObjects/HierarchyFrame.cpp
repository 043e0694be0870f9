// The per-frame entry points of a hierarchy: the update with the removals it
// defers, the pool of update cursors, pre-rendering and rendering, leaving a
// location, the optimisation pass and the end of a dialog.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectRoles.h"
#include "HierarchyAndObjects/ScopeStopwatch.h"
#include "HierarchyAndObjects/Walks.h"
#include "ObjectSelf.h"
#include "RTTI/ObjectTable.h"
#include "Threading/Mutex.h"
#include "Utilities/Log.h"

#include <algorithm>
#include <optional>

namespace ox
{
namespace
{
// The number of objects from the key's object up to the top of its tree,
// itself included; 0 for a key without a live object.
size_t DepthOf(const VELL_GUID& guid)
{
    std::shared_ptr<CRttiClass> object = ObjectTable::Find(guid);
    const CHierarchyObject* node = ostra_dynamic_cast<CHierarchyObject>(object.get());
    size_t depth = 0;
    for (; node; node = node->GetParentRaw())
    {
        ++depth;
    }
    return depth;
}
} // namespace

Mutex& CHierarchy::UpdateLock()
{
    static Mutex lock;
    return lock;
}

Mutex& CHierarchy::RenderLock()
{
    static Mutex lock;
    return lock;
}

// ---- Update --------------------------------------------------------------------------

void CHierarchy::Update(float deltaTime)
{
    Update(SelfOf(m_Root), deltaTime);
}

void CHierarchy::Update(const std::shared_ptr<CHierarchyObject>& object, float deltaTime)
{
    ScopedLock lock(UpdateLock());
    // An update started from inside another one (a fast forward run by an
    // object's update) must not remove objects that the outer walk still
    // holds: only the outermost update processes the removals.
    const bool outermost = !m_Updating;
    const bool wasDeferring = m_RemovalsDeferred;
    m_Updating = true;
    m_RemovalsDeferred = true;
    m_LastTimeStep = deltaTime;
    m_UpdateTime += deltaTime;
    m_SecondUpdateTime += deltaTime;
    if (object)
    {
        object->Update(deltaTime);
    }
    if (!outermost)
    {
        return;
    }
    m_Updating = false;
    m_RemovalsDeferred = wasDeferring;
    ProcessPendingRemovals();
}

void CHierarchy::ProcessPendingRemovals()
{
    if (m_PendingRemovals.empty())
    {
        return;
    }
    // Taken out first: removals asked for from now on start a new list.
    std::vector<std::pair<size_t, VELL_GUID>> entries;
    entries.reserve(m_PendingRemovals.size());
    for (const VELL_GUID& guid : m_PendingRemovals)
    {
        entries.emplace_back(DepthOf(guid), guid);
    }
    m_PendingRemovals.clear();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Deepest first: a child goes before the parent that would take it along.
    for (size_t i = entries.size(); i-- > 0;)
    {
        const VELL_GUID& guid = entries[i].second;
        if (std::shared_ptr<CHierarchyObject> own = GetTableEntry(guid))
        {
            DestroyObject(own, true, false);
            continue;
        }
        std::shared_ptr<CHierarchyObject> other =
            ostra_dynamic_cast<CHierarchyObject>(ObjectTable::Find(guid));
        if (CHierarchy* hierarchy = other ? other->GetCHierarchy() : nullptr)
        {
            hierarchy->RemoveObject(other);
        }
    }
}

SUpdateCursor* CHierarchy::LockUpdateQueue()
{
    if (m_NextFreeCursor == m_UpdateCursors.size())
    {
        m_UpdateCursors.push_back(std::make_unique<SUpdateCursor>());
    }
    SUpdateCursor* cursor = m_UpdateCursors[m_NextFreeCursor++].get();
    cursor->m_Copy.clear();
    cursor->m_Copied = false;
    cursor->m_Position = 0;
    cursor->m_End = 0;
    return cursor;
}

void CHierarchy::UnlockUpdateQueue(SUpdateCursor* cursor)
{
    const bool inOrder = m_NextFreeCursor > 0 && m_UpdateCursors[m_NextFreeCursor - 1].get() == cursor;
    OX_ASSERT(inOrder && "*m_NextFreeUpdateQueue == queue");
    if (!inOrder)
    {
        // Returned out of order: the returned cursor takes the place of the
        // last lent one, so a cursor still in use is never lent twice. A
        // cursor that is not lent here is ignored.
        auto lent = std::find_if(m_UpdateCursors.begin(), m_UpdateCursors.begin() + m_NextFreeCursor,
                                 [cursor](const auto& entry) { return entry.get() == cursor; });
        if (lent == m_UpdateCursors.begin() + m_NextFreeCursor)
        {
            return;
        }
        std::swap(*lent, m_UpdateCursors[m_NextFreeCursor - 1]);
    }
    --m_NextFreeCursor;
}

// ---- Pre-render and render --------------------------------------------------------

void CHierarchy::PreRender()
{
    if (std::shared_ptr<CHierarchyObject> root = SelfOf(m_Root))
    {
        root->PreRender();
    }
}

void CHierarchy::PreRenderAndRender()
{
    SFrameTiming ignored;
    PreRenderAndRender(ignored);
}

void CHierarchy::PreRenderAndRender(SFrameTiming& timing, CHierarchy* overlay)
{
    if (overlay == this)
        overlay = nullptr;
    const SHierarchyServices& services = HierarchyServices();
    if (!services.m_Renderer)
    {
        return;
    }
    ScopedLock lock(RenderLock());
    if (services.m_RendererStateOn)
    {
        services.m_RendererStateOn();
    }
    const std::shared_ptr<IRenderController> controller = m_RenderController;
    {
        CScopeStopwatch watch(timing.m_PreRenderMs);
        if (controller)
            controller->OnPreRenderStarted();
        PreRender();
        if (overlay)
            overlay->PreRender();
        if (controller)
            controller->OnPreRenderEnded();
    }
    // A scene may register or unregister while it draws.
    std::vector<std::weak_ptr<CHierarchyObject>> scenes = m_RegisteredObjects;
    if (overlay)
        scenes.insert(scenes.end(), overlay->m_RegisteredObjects.begin(), overlay->m_RegisteredObjects.end());
    for (const auto& entry : scenes)
    {
        std::shared_ptr<CHierarchyObject> scene = entry.lock();
        if (auto* role = scene ? dynamic_cast<ISceneRenderRole*>(scene.get()) : nullptr)
            role->RenderGfxScene();
    }
    uint32_t count = 0;
    {
        CScopeStopwatch watch(timing.m_RenderMs);
        if (services.m_RenderFrame)
            count = services.m_RenderFrame();
    }
    timing.m_RenderCount = count;
    if (controller)
    {
        controller->OnRenderFinished();
    }
}

// ---- Location, optimisation, dialogs ------------------------------------------------

void CHierarchy::LeaveLocation()
{
    if (!m_InLocation)
    {
        return;
    }
    // Every dialog open where this hierarchy's dialogs go, the last first
    // (the host warns when none is open).
    if (std::shared_ptr<CHierarchy> host = GetDialogHost())
    {
        host->DoHideDialog(nullptr, true, 0.0f, true);
    }
    if (std::shared_ptr<CHierarchyObject> hovered = m_HoveredWidget.lock())
    {
        if (auto* widget = dynamic_cast<IWidgetRole*>(hovered.get()))
            widget->MouseLeave();
        m_HoveredWidget.reset();
    }
    if (std::shared_ptr<CHierarchyObject> root = SelfOf(m_Root))
    {
        walks::PreOrder(*root,
                        [](CHierarchyObject& object)
                        {
                            object.LeaveLocation();
                            return walks::Continue;
                        });
    }
    if (const auto& endComment = HierarchyServices().m_EndCurrentComment)
    {
        endComment(true, false);
    }
    m_InLocation = false;
}

void CHierarchy::OptimizeObjects()
{
    if (std::shared_ptr<CHierarchyObject> root = SelfOf(m_Root))
    {
        root->OptimizeSubtree();
    }
}

void CHierarchy::OnDialogHidden(const CHierarchyObject& dialog)
{
    for (size_t i = m_OpenDialogs.size(); i-- > 0;)
    {
        if (m_OpenDialogs[i].lock().get() != &dialog)
            continue;
        m_OpenDialogs.erase(m_OpenDialogs.begin() + static_cast<std::ptrdiff_t>(i));
        std::shared_ptr<CHierarchyObject> owner = GetOwner();
        if (auto* project = owner ? dynamic_cast<IHierarchyOwnerRole*>(owner.get()) : nullptr)
            project->OnDialogHidden(m_OpenDialogs.empty());
        return;
    }
}
} // namespace ox
