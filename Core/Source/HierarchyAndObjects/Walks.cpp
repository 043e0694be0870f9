#include "HierarchyAndObjects/Walks.h"

#include "HierarchyAndObjects/HierarchyObject.h"

#include <memory>
#include <vector>

namespace ox::walks
{
namespace
{
std::vector<std::weak_ptr<CRttiClass>> Snapshot(const CHierarchyObject& object)
{
    std::vector<std::weak_ptr<CRttiClass>> children;
    children.reserve(object.GetChildCount());
    for (CHierarchyObject* child : object.GetChildren())
    {
        children.push_back(child->GetWeakSelf());
    }
    return children;
}
} // namespace

bool PreOrder(CHierarchyObject& object, const std::function<int(CHierarchyObject&)>& visit)
{
    const int answer = visit(object);
    if (answer == Stop)
    {
        return false;
    }
    if (answer == SkipChildren)
    {
        return true;
    }
    for (const std::weak_ptr<CRttiClass>& entry : Snapshot(object))
    {
        std::shared_ptr<CRttiClass> child = entry.lock();
        if (child && !PreOrder(static_cast<CHierarchyObject&>(*child), visit))
            return false;
    }
    return true;
}

void PostOrder(CHierarchyObject& object, const std::function<void(CHierarchyObject&)>& visit)
{
    for (const std::weak_ptr<CRttiClass>& entry : Snapshot(object))
    {
        if (std::shared_ptr<CRttiClass> child = entry.lock())
            PostOrder(static_cast<CHierarchyObject&>(*child), visit);
    }
    visit(object);
}
} // namespace ox::walks
