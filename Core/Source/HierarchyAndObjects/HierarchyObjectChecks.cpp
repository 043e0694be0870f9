// Kind and name checks of hierarchy objects, the fast-forward query over a
// list of objects, keyboard characters and the update event of components.

#include "HierarchyAndObjects/Component.h"
#include "HierarchyAndObjects/HierarchyObject.h"
#include "HierarchyAndObjects/ObjectChecks.h"
#include "HierarchyAndObjects/ScriptEvents.h"

#include <cfloat>
#include <cstring>

namespace ox
{
bool CHierarchyObject::IsComponent() const
{
    return (GetStateFlags() & OSF_COMPONENT) != 0;
}

bool CHierarchyObject::IsGroupNamed(const char* name, size_t length) const
{
    if (!IsHidden() || m_Name.size() != length ||
        (length > 0 && std::memcmp(m_Name.data(), name, length) != 0))
    {
        return false;
    }
    // Groups live in a higher module: found by name.
    const std::shared_ptr<CClassTypeInfo> group = FindClassByName("CGroup", false);
    return group && IsType(group.get());
}

bool CHierarchyObject::IsComponentsGroup() const
{
    return IsGroupNamed("Components", 10);
}

bool CHierarchyObject::KeyboardChar(int)
{
    return false;
}

bool HasChildNamed(const std::shared_ptr<CHierarchyObject>& object, std::string_view name)
{
    return object && object->FindChildRaw(name) != nullptr;
}

bool CollectEarliestFastForward(const std::vector<std::weak_ptr<CHierarchyObject>>& objects,
                                std::vector<std::weak_ptr<CHierarchyObject>>& out)
{
    out.clear();
    float best = FLT_MAX;
    for (const auto& entry : objects)
    {
        std::shared_ptr<CHierarchyObject> object = entry.lock();
        // A removed object may still be held elsewhere; it runs nothing.
        if (!object || object->IsFinalized())
            continue;
        float time = 0.0f;
        if (!object->CanFastForward(time))
            continue;
        if (time < best)
        {
            out.clear();
            best = time;
            out.push_back(object);
        }
        else if (time == best)
        {
            out.push_back(object);
        }
    }
    return !out.empty();
}

void CComponent::RaiseUpdateEvent(float deltaTime)
{
    sev::Update(*this, deltaTime);
}
} // namespace ox
