#pragma once

// The script events of the hierarchy classes: hooks that a visual-script
// class can implement, raised by native code at fixed points of an object's
// life. For an object of a native class nothing happens and no argument is
// formatted. Each raise answers whether a script handler ran and reported
// true.

#include <cstdint>

namespace ox
{
class CHierarchyObject;
class CScriptEventDefSpawner;

namespace sev
{
// The spawner lists of the three declaring classes.
extern CScriptEventDefSpawner* g_HierarchyObjectEvents;
extern CScriptEventDefSpawner* g_ComponentEvents;
extern CScriptEventDefSpawner* g_VisibleObjectEvents;

bool Construct(CHierarchyObject& object);
bool BeginPlay(CHierarchyObject& object);
// The reason is passed as a signed integer text.
bool EndPlay(CHierarchyObject& object, uint32_t reason);
bool Update(CHierarchyObject& object, float deltaTime);
bool PreRender(CHierarchyObject& object);
bool OnInternalTimer(CHierarchyObject& object, CHierarchyObject& timer);
// Component events also reach the owner's script (the results are ORed).
bool Activate(CHierarchyObject& component);
bool Deactivate(CHierarchyObject& component);
bool OnShow(CHierarchyObject& object);
bool OnHide(CHierarchyObject& object);
bool OnVisibilityChanged(CHierarchyObject& object);
} // namespace sev
} // namespace ox
