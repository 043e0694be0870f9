#include "Widgets/WidgetLookups.h"

#include "HierarchyAndObjects/HierarchyObject.h"
#include "RTTI/ClassField.h"
#include "Utilities/Hashing.h"
#include "Widgets/Components/HighlightComponent.h"
#include "Widgets/Widget.h"

namespace ox
{
namespace
{
bool IsHighlightComponent(const CHierarchyObject& object)
{
    return object.IsType(CHighlightComponent::GetStaticTypeInfoRaw());
}

void Add(CHierarchyObject& object, std::vector<std::shared_ptr<CRttiClass>>& out)
{
    if (std::shared_ptr<CRttiClass> self = object.GetSelf())
        out.push_back(std::move(self));
}
} // namespace

bool CollectHighlightComponents(const CHierarchyObject& widget, const CClassField& componentsField,
                                std::vector<std::shared_ptr<CRttiClass>>& out)
{
    const size_t before = out.size();
    const std::string& name = componentsField.GetName();
    if (const CHierarchyObject* group = CHierarchyObject::FindGroupByName(widget, name))
        for (CHierarchyObject* child : group->GetChildren())
            if (child && IsHighlightComponent(*child))
                Add(*child, out);
    for (CHierarchyObject* child : widget.GetChildren())
    {
        if (!child)
            continue;
        const std::string& childName = child->GetName();
        if (childName.size() > name.size() && childName[name.size()] == '_' &&
            childName.compare(0, name.size(), name) == 0 && IsHighlightComponent(*child))
            Add(*child, out);
    }
    return out.size() > before;
}

std::shared_ptr<CRttiClass> FindCustomHighlightComponent(const CHierarchyObject& widget)
{
    const std::shared_ptr<CClassField> field =
        CWidget::GetStaticTypeInfoRaw()->FindMemberByName("", "WidgetComponents");
    if (!field)
        return nullptr;
    std::vector<std::shared_ptr<CRttiClass>> found;
    CollectHighlightComponents(widget, *field, found);
    return found.empty() ? nullptr : found.front();
}

PositionSet::const_iterator FindNearestPosition(const PositionSet& positions, uint32_t position)
{
    if (positions.empty())
        return positions.end();
    const auto upper = positions.lower_bound(position);
    if (upper == positions.begin() || (upper != positions.end() && *upper == position))
        return upper;
    const auto lower = std::prev(upper);
    if (upper == positions.end())
        return lower;
    // Both differences are taken after the comparisons, so neither wraps.
    return position - *lower < *upper - position ? lower : upper;
}

uint32_t HashText32(std::string_view text)
{
    Util::Hash32 hash;
    hash.Update(text.data(), text.size());
    return hash.Digest();
}
} // namespace ox
