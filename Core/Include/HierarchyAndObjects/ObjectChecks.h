#pragma once

// Free-standing checks over hierarchy objects.

#include <memory>
#include <string_view>
#include <vector>

namespace ox
{
class CHierarchyObject;

// The object has a child of exactly that name; false for no object.
bool HasChildNamed(const std::shared_ptr<CHierarchyObject>& object, std::string_view name);

// The live objects of the list that can fast-forward and would end first
// (ties included, in list order). False when none can.
bool CollectEarliestFastForward(const std::vector<std::weak_ptr<CHierarchyObject>>& objects,
                                std::vector<std::weak_ptr<CHierarchyObject>>& out);
} // namespace ox
