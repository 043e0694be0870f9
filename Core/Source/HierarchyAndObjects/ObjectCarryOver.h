#pragma once

// What an object hands over to the object that replaces it under the same
// GUID (a class change or a class hot reload): its field values and its
// trigger connections.

#include <cstdint>
#include <memory>
#include <vector>

namespace ox
{
class CClassField;
class CHierarchyObject;

namespace carry
{
// Every field of `to` that `from` declares with the same group, name and type
// takes the value of `from`; answers those fields, in field order.
std::vector<std::shared_ptr<CClassField>> CopyFields(const CHierarchyObject& from, CHierarchyObject& to,
                                                     uint32_t word);
// Every trigger of `from` passes its connections to the trigger of the same
// name and signature of `to` (when `to` declares one). With replace, that
// trigger's own connections are dropped first and triggers without
// connections pass on too; otherwise only triggers with connections add them.
void CopyConnections(const CHierarchyObject& from, CHierarchyObject& to, bool replace);
} // namespace carry
} // namespace ox
