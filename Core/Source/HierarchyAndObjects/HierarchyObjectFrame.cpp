// One object's share of the frame: the update and the pre-render of the
// hierarchy's walk from its root. Each object raises its script event and
// passes the call on to its children; the children are walked with a cursor,
// so that children added or removed meanwhile do not disturb the walk (it
// finishes over the children the object had, and the change counts from the
// next frame).

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ScriptEvents.h"
#include "HierarchyAndObjects/UpdateCursor.h"
#include "Utilities/Log.h"

namespace ox
{
void CHierarchyObject::Update(float deltaTime)
{
    OX_ASSERT(IsPlaying() && "m_WasBeginPlayCalled");
    // Components raise their own event from their per-frame step.
    if (!(GetStateFlags() & OSF_COMPONENT))
    {
        sev::Update(*this, deltaTime);
    }
    if (m_Children.empty())
    {
        return;
    }
    const auto step = [deltaTime](CHierarchyObject& child) { child.Update(deltaTime); };
    // The cursor comes from the hierarchy's pool, which lends one per update
    // in progress; the hierarchy is kept even if the object leaves it during
    // the walk, so that the cursor goes back where it came from.
    CHierarchy* hierarchy = m_Hierarchy;
    if (!hierarchy)
    {
        ForEachChild(step);
        return;
    }
    SUpdateCursor* cursor = hierarchy->LockUpdateQueue();
    ForEachChild(*cursor, step);
    hierarchy->UnlockUpdateQueue(cursor);
}

void CHierarchyObject::PreRender()
{
    if (!(GetStateFlags() & OSF_COMPONENT))
    {
        sev::PreRender(*this);
    }
    ForEachChild([](CHierarchyObject& child) { child.PreRender(); });
}
} // namespace ox
