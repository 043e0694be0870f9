#include "GameLibrary/SwitcherOverlayButton.h"

#include "HierarchyAndObjects/Hierarchy.h"
#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "RTTI/FunctionTypeInfoImpl.h"
#include "Widgets/HierarchySwitcher.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CSwitcherOverlayButton, "CSwitcherOverlayButton", 0)

bool CSwitcherOverlayButton::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(MakeFunctionDef("FindSwitcher", &CSwitcherOverlayButton::FindSwitcher));
    return true;
}

void CSwitcherOverlayButton::EnterLocation()
{
    CImageButton::EnterLocation();
    StartTimer("_FirstCheck", "FindSwitcher", 0.5f, false, false, false);
    StartTimer("_SecondCheck", "FindSwitcher", 1.5f, false, false, false);
    FindSwitcher();
}

void CSwitcherOverlayButton::LeaveLocation()
{
    m_Switchers.clear();
    CImageButton::LeaveLocation();
}

void CSwitcherOverlayButton::FindSwitcher()
{
    if (IsHierarchyFlagSet())
        return;
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> found =
        hierarchy->FindObjects(CHierarchySwitcher::GetStaticTypeInfoRaw());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
    {
        auto switcher = std::dynamic_pointer_cast<CHierarchySwitcher>(object);
        if (!switcher || !IntersectsObject(switcher, false, 0.0f))
            continue;
        const bool listed = std::any_of(m_Switchers.begin(), m_Switchers.end(),
                                        [&switcher](const std::weak_ptr<CHierarchySwitcher>& entry)
                                        { return entry.lock() == switcher; });
        if (!listed)
            m_Switchers.push_back(switcher);
    }
}

void CSwitcherOverlayButton::Update(float seconds)
{
    CImageButton::Update(seconds);
    if (IsHierarchyFlagSet())
        return;
    SetVisible(false);
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        const std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (switcher && switcher->IsVisible() && switcher->IsInputEnabled())
        {
            SetVisible(true);
            return;
        }
    }
}

void CSwitcherOverlayButton::Click(int32_t button, const vec2& position)
{
    CImageButton::Click(button, position);
    for (const std::weak_ptr<CHierarchySwitcher>& entry : m_Switchers)
    {
        const std::shared_ptr<CHierarchySwitcher> switcher = entry.lock();
        if (switcher && switcher->IsVisible())
        {
            switcher->Click(button, position);
            return;
        }
    }
}
} // namespace ox
