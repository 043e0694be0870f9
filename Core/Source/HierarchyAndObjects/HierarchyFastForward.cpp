// Fast forward: every running animation, fade, timer or flight of a
// hierarchy (or of one subtree) is brought to its end in the order in which
// it would have ended, and what that starts runs too, pass after pass.

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "Platform/Platform.h"
#include "Utilities/Log.h"

#include <cfloat>
#include <cstdio>

namespace ox
{
namespace
{
using ObjectList = std::vector<std::weak_ptr<CHierarchyObject>>;

// The objects that end first, ties included, in list order.
bool SelectFastForwardObjects(const ObjectList& list, ObjectList& selection)
{
    selection.clear();
    float best = FLT_MAX;
    for (const auto& entry : list)
    {
        std::shared_ptr<CHierarchyObject> object = entry.lock();
        if (!object || object->IsFinalized())
            continue;
        float time = 0.0f;
        if (!object->CanFastForward(time))
            continue;
        if (time < best)
        {
            selection.clear();
            selection.push_back(object);
            best = time;
        }
        else if (time == best)
        {
            selection.push_back(object);
        }
    }
    return !selection.empty();
}

// Shows and logs the objects of a pass that never ends and asks the
// application to close.
void ReportLoop(const ObjectList& selection)
{
    static const char* const kFunction = "ox::FFLoopProtect::ReportError";
    OX_LOG_ERROR(kFunction, 0, "Fast forward loop detected - forcing application quit!");
    OX_LOG_ERROR(kFunction, 0, "Fast forward list for this loop:");
    int index = 0;
    for (const auto& entry : selection)
    {
        std::shared_ptr<CHierarchyObject> object = entry.lock();
        OX_LOG_ERROR(kFunction, 0, "   [%03d] - %s", index++,
                     object ? object->GetNameAbsolute().c_str() : "");
    }
    if (const auto& quit = HierarchyServices().m_RequestQuit)
    {
        quit("Fast forward loop detected - forcing application quit!");
    }
}

constexpr int kMaxPasses = 2000;
} // namespace

void CHierarchy::BuildObjectList(CHierarchyObject* start, std::vector<std::weak_ptr<CHierarchyObject>>& list)
{
    list.clear();
    list.reserve(m_Objects.size());
    if (start)
    {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        objects.reserve(m_Objects.size());
        CollectSubtree(std::static_pointer_cast<CHierarchyObject>(start->GetSelf()), objects);
        for (auto& object : objects)
            list.push_back(object);
    }
    m_ObjectListValid = true;
}

void CHierarchy::RunFastForwardPasses(CHierarchyObject* start, bool subtreeOnly)
{
    ObjectList list;
    ObjectList selection;
    std::shared_ptr<CHierarchyObject> held =
        start ? std::static_pointer_cast<CHierarchyObject>(start->GetSelf()) : nullptr;
    BuildObjectList(held.get(), list);
    if (!SelectFastForwardObjects(list, selection))
    {
        return;
    }
    for (int count = kMaxPasses; count > 0; --count)
    {
        if (count == 1)
        {
            m_FastForwardLocked = true;
            ReportLoop(selection);
            break;
        }
        for (const auto& entry : selection)
        {
            std::shared_ptr<CHierarchyObject> object = entry.lock();
            if (object && !object->IsFinalized())
                object->FastForward();
        }
        selection.clear();
        if (subtreeOnly)
        {
            for (const auto& entry : list)
            {
                std::shared_ptr<CHierarchyObject> object = entry.lock();
                if (object && !object->IsFinalized())
                    object->Update(0.0f);
            }
        }
        else
        {
            Update(0.0f);
        }
        if (!m_ObjectListValid)
        {
            BuildObjectList(held.get(), list);
        }
        if (!SelectFastForwardObjects(list, selection))
        {
            break;
        }
    }
}

void CHierarchy::FastForward(uint32_t mode)
{
    if (m_FastForwardLocked)
    {
        return;
    }
    m_FastForwarding = true;
    m_FastForwardMode = mode;
    if ((mode & ~0x20u) != 0)
    {
        if (const auto& reset = HierarchyServices().m_ResetInputState)
            reset();
    }
    RunFastForwardPasses(m_Root, false);
    m_FastForwardMode = 0;
    m_FastForwarding = false;
}

void CHierarchy::FastForwardWithRoot(const std::shared_ptr<CHierarchyObject>& start, uint32_t mode)
{
    if (m_FastForwardLocked)
    {
        return;
    }
    const bool wasForwarding = m_FastForwarding;
    const uint32_t oldMode = m_FastForwardMode;
    m_FastForwarding = true;
    m_FastForwardMode = mode;
    if ((mode & ~0x20u) != 0)
    {
        if (const auto& reset = HierarchyServices().m_ResetInputState)
            reset();
    }
    RunFastForwardPasses(start.get(), true);
    m_FastForwardMode = oldMode;
    m_FastForwarding = wasForwarding;
    m_ObjectListValid = false;
}
} // namespace ox
