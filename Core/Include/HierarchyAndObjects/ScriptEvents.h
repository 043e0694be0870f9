#pragma once

// The script events of the hierarchy classes: hooks that a visual-script
// class can implement, raised by native code at fixed points of an object's
// life. For an object of a native class nothing happens and no argument is
// formatted. Each raise answers whether a script handler ran and reported
// true.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ox
{
class CHierarchyObject;
class CScriptEventDef;
class CScriptEventDefSpawner;

namespace sev
{
// The spawner lists of the three declaring classes.
extern CScriptEventDefSpawner* g_HierarchyObjectEvents;
extern CScriptEventDefSpawner* g_ComponentEvents;
extern CScriptEventDefSpawner* g_VisibleObjectEvents;

// Fills the text form of the event's arguments, in argument order.
using ArgumentTexts = std::function<void(std::vector<std::string>&)>;

// One raised event: the class that declares it, its name ("SEV_" and the
// event name) and its definition as that class holds it, found once and
// kept while it lives.
struct SRaisedEvent
{
    const char* m_DeclaringClass;
    const char* m_Name;
    std::weak_ptr<CScriptEventDef> m_Definition;
    // The same definition seen without taking a reference: valid only while
    // m_Definition has not expired. Lets every frame's raise on a native
    // object answer without touching the reference counts.
    const CScriptEventDef* m_Seen = nullptr;
};

// The definition of a raised event; empty before the class is set up.
std::shared_ptr<CScriptEventDef> FindDefinition(SRaisedEvent& event);
// Raises the event on the object: without its definition asserts
// "s_StaticData.m_pInstance" and answers false; for an object whose class
// does not implement it answers false without making the argument texts.
// A component event also reaches the owner's script (the results are ORed).
bool Raise(SRaisedEvent& event, CHierarchyObject& object, bool componentEvent = false,
           const ArgumentTexts& texts = nullptr);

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
