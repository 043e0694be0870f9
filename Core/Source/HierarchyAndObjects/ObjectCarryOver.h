#pragma once

// What an object hands over to the object that replaces it under the same
// GUID (a class change or a class hot reload): its field values, its
// trigger connections and its children.

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CClassField;
class CHierarchy;
class CHierarchyObject;

namespace carry
{
// Every field of `to` that `from` declares with the same group, name and type
// takes the value and the device-preset overrides of `from`; answers those
// fields, in field order.
std::vector<std::shared_ptr<CClassField>> CopyFields(const CHierarchyObject& from, CHierarchyObject& to,
                                                     uint32_t word);
// Every trigger of `from` passes its connections to the trigger of the same
// name and signature of `to` (when `to` declares one). With replace, that
// trigger's own connections are dropped first and triggers without
// connections pass on too; otherwise only triggers with connections add them.
void CopyConnections(const CHierarchyObject& from, CHierarchyObject& to, bool replace);
// Moves a child of the replaced object under the replacement. When the
// replacement's construction already made a child of that name, the child
// takes a unique one, so that it stays in the tree (the caller sees the new
// name). False when it cannot move all the same.
bool MoveChild(CHierarchy& hierarchy, const std::shared_ptr<CHierarchyObject>& child,
               const std::shared_ptr<CHierarchyObject>& replacement);
} // namespace carry
} // namespace ox
