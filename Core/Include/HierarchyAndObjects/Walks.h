#pragma once

// Walks over a subtree that survive changes made by the visit: the child
// list of each object is copied (as weak pointers) before its children are
// visited, and objects that died meanwhile are skipped.

#include <functional>

namespace ox
{
class CHierarchyObject;

namespace walks
{
enum EVisit : int
{
    Continue = 0,     // go on
    SkipChildren = 1, // do not descend below this object
    Stop = 2,         // end the whole walk
};

// The object, then its descendants, children in order. False when a visit
// stopped the walk.
bool PreOrder(CHierarchyObject& object, const std::function<int(CHierarchyObject&)>& visit);
// The descendants, children in order, each before its parent; the object last.
void PostOrder(CHierarchyObject& object, const std::function<void(CHierarchyObject&)>& visit);
} // namespace walks
} // namespace ox
