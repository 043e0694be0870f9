#pragma once

// The end of a fast forward that never settles: a hierarchy gives up after
// 2000 checks in one call and reports the objects that kept it going.

#include <memory>
#include <vector>

namespace ox
{
class CHierarchyObject;

namespace FFLoopProtect
{
// Shows the error, logs it with the full names of the objects that are still
// alive (numbered from 0, dead entries skipped) and asks the host to quit.
void ReportError(const std::vector<std::weak_ptr<CHierarchyObject>>& objects);
} // namespace FFLoopProtect
} // namespace ox
