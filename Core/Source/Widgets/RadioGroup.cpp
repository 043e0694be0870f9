#include "Widgets/RadioGroup.h"

#include "HierarchyAndObjects/HierarchyObjectCollection.h"
#include "WidgetDeclare.h"
#include "Widgets/Checkbox.h"
#include "Widgets/ToggleButton.h"

#include <optional>

namespace ox
{
OX_RTTI_IMPLEMENT(CRadioGroup, "CRadioGroup", 0)

bool CRadioGroup::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    widgets::AddActionList(type, "OnSelectionChanged");
    return true;
}

CRadioGroup::~CRadioGroup() = default;

void CRadioGroup::OnLoad()
{
    CWidget::OnLoad();
    m_ToggleButtons.clear();
    m_Checkboxes.clear();
    const auto group = std::static_pointer_cast<CRadioGroup>(GetSelf());

    std::optional<size_t> selected;
    if (const auto found = FindChildrenOfType(CToggleButton::GetStaticTypeInfoRaw()))
    {
        for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        {
            auto button = std::dynamic_pointer_cast<CToggleButton>(object);
            if (!button)
                continue;
            button->SetRadioGroup(group);
            if (!selected && button->IsToggled())
                selected = m_ToggleButtons.size();
            m_ToggleButtons.push_back(std::move(button));
        }
    }
    for (size_t i = 0; i < m_ToggleButtons.size(); ++i)
    {
        CToggleButton& button = *m_ToggleButtons[i];
        if (selected && i == *selected && !button.IsToggled())
            button.ToggleOn();
        else if ((!selected || i != *selected) && button.IsToggled())
            button.ToggleOff();
    }

    if (const auto found = FindChildrenOfType(CCheckbox::GetStaticTypeInfoRaw()))
    {
        for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        {
            if (auto box = std::dynamic_pointer_cast<CCheckbox>(object))
            {
                box->SetRadioGroup(group);
                m_Checkboxes.push_back(box);
            }
        }
    }
}

void CRadioGroup::Deinitialize(uint32_t reason)
{
    CWidget::Deinitialize(reason);
    m_ToggleButtons.clear();
}

void CRadioGroup::Select(const std::shared_ptr<CToggleButton>& button)
{
    // Toggling runs actions that may change the list; walk a copy.
    const std::vector<std::shared_ptr<CToggleButton>> members = m_ToggleButtons;
    for (const std::shared_ptr<CToggleButton>& member : members)
    {
        if (button && SameIdentity(member->GetGUID(), button->GetGUID()))
            member->ToggleOn();
        else
            member->ToggleOff();
    }
    FireActions("OnSelectionChanged");
}

void CRadioGroup::UncheckOthers(const std::shared_ptr<CCheckbox>& keep)
{
    const std::vector<std::weak_ptr<CCheckbox>> boxes = m_Checkboxes;
    for (const std::weak_ptr<CCheckbox>& entry : boxes)
    {
        const std::shared_ptr<CCheckbox> box = entry.lock();
        if (box && box != keep)
            box->Uncheck();
    }
}

void CRadioGroup::Reset()
{
    const std::vector<std::shared_ptr<CToggleButton>> members = m_ToggleButtons;
    for (const std::shared_ptr<CToggleButton>& member : members)
        member->ToggleOff();
}
} // namespace ox
