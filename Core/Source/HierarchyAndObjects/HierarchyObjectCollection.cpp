// The list in which tree queries hand back several objects.

#include "HierarchyAndObjects/HierarchyObjectCollection.h"

#include "HierarchyAndObjects/HierarchyObject.h"

#include <string_view>

namespace ox
{
std::shared_ptr<CHierarchyObject> CHierarchyObjectCollection::GetObject(uint32_t index) const
{
    return index < m_Objects.size() ? m_Objects[index] : nullptr;
}

void CHierarchyObjectCollection::Append(const std::shared_ptr<IHierarchyObjectCollection>& other)
{
    if (!other)
    {
        return;
    }
    // Counted first, so that appending a collection to itself doubles it once.
    const uint32_t count = other->GetCount();
    m_Objects.reserve(m_Objects.size() + count);
    for (uint32_t i = 0; i < count; ++i)
    {
        m_Objects.push_back(other->GetObject(i));
    }
}

std::shared_ptr<CHierarchyObjectCollection>
CHierarchyObjectCollection::FindObjectsByName(const CHierarchyObject* parent, const char* name)
{
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (!parent || !name)
    {
        return collection;
    }
    const std::string_view listName(name);
    auto add = [&](const CHierarchyObject& object)
    {
        if (std::shared_ptr<CRttiClass> self = object.GetSelf())
            collection->Add(std::static_pointer_cast<CHierarchyObject>(self));
    };
    // Unlike the action and condition lists, the holder of the entries may be
    // any child of that name and no kind is filtered.
    if (const CHierarchyObject* holder = parent->FindChildRaw(listName))
    {
        for (const CHierarchyObject* child : holder->GetChildren())
            add(*child);
    }
    for (const CHierarchyObject* child : parent->GetChildren())
    {
        const std::string& childName = child->GetName();
        if (childName.size() > listName.size() && childName[listName.size()] == '_' &&
            std::string_view(childName).substr(0, listName.size()) == listName)
        {
            add(*child);
        }
    }
    return collection;
}
} // namespace ox
