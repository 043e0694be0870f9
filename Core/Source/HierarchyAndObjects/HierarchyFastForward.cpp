// Fast forward: every running animation, fade, timer or flight of a
// hierarchy (or of one subtree) is brought to its end in the order in which
// it would have ended, and what that starts runs too, pass after pass.

#include "HierarchyAndObjects/FFLoopProtect.h"
#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/HierarchyServices.h"
#include "HierarchyAndObjects/ObjectChecks.h"
#include "ObjectSelf.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
using ObjectList = std::vector<std::weak_ptr<CHierarchyObject>>;

// Checks of whether anything still wants to fast-forward allowed per call,
// the first one included; the last check that still finds objects takes no
// step but reports the loop.
constexpr int kMaxChecks = 2000;
} // namespace

void FFLoopProtect::ReportError(const std::vector<std::weak_ptr<CHierarchyObject>>& objects)
{
    static const char* const kFunction = "FFLoopProtect::ReportError";
    static const char* const kText = "Fast forward loop detected - forcing application quit!";
    // The error box is modal; the quit is only posted, so the fast forward
    // still ends normally.
    if (const auto& quit = HierarchyServices().m_RequestQuit)
    {
        quit(kText);
    }
    OX_LOG_ERROR(kFunction, 0, "%s", kText);
    OX_LOG_WARNING(kFunction, 0, "Fast forward list for this loop:");
    int index = 0;
    for (const auto& entry : objects)
    {
        if (std::shared_ptr<CHierarchyObject> object = entry.lock())
            OX_LOG_WARNING(kFunction, 0, "   [%03d] - %s", index++, object->GetNameAbsolute().c_str());
    }
}

void CHierarchy::BuildObjectList(CHierarchyObject* start, std::vector<std::weak_ptr<CHierarchyObject>>& list)
{
    list.clear();
    list.reserve(m_Objects.size());
    if (start)
    {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        objects.reserve(m_Objects.size());
        CollectSubtree(SelfOf(start), objects);
        list.assign(objects.begin(), objects.end());
    }
    m_ObjectListValid = true;
}

void CHierarchy::RunFastForwardPasses(CHierarchyObject* start, bool subtreeOnly)
{
    ObjectList list;
    ObjectList selection;
    std::shared_ptr<CHierarchyObject> held = SelfOf(start);
    BuildObjectList(held.get(), list);
    if (!CollectEarliestFastForward(list, selection))
    {
        return;
    }
    // Every check that found objects starts a pass; the pass after the last
    // allowed check gives up for good. (The flag is only ever set: a nested
    // fast forward that gave up must not be undone by this one.)
    for (int pass = 1; pass <= kMaxChecks; ++pass)
    {
        if (pass == kMaxChecks)
        {
            m_FastForwardLocked = true;
            FFLoopProtect::ReportError(selection);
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
        if (!CollectEarliestFastForward(list, selection))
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
