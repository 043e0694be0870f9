#include "Actions/PlayTextIconAnimationAction.h"

#include "ProjectObjects/TextIcons.h"
#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CPlayTextIconAnimationAction, "CPlayTextIconAnimationAction", 0)

bool CPlayTextIconAnimationAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CPlayTextIconAnimationAction, m_Icon, "", "Icon"));
    return true;
}

void CPlayTextIconAnimationAction::SetIcon(const std::shared_ptr<CTextIconDefinition>& icon)
{
    m_Icon = reference_ptr<CTextIconDefinition>(icon);
}

bool CPlayTextIconAnimationAction::DoFireAction()
{
    std::shared_ptr<CTextIconDefinition> icon = m_Icon.lock();
    if (!icon)
    {
        return false;
    }
    auto* icons = ostra_dynamic_cast<CProject_TextIcons>(icon->GetParentRaw());
    if (!icons)
    {
        return true;
    }
    for (CProject_TextIcons::SIconEntry& entry : icons->GetEntries())
    {
        if (entry.m_Definition.lock() != icon)
            continue;
        // Icons still waiting for preparation, or that could not be prepared,
        // have no animation to restart.
        if (entry.m_State == CProject_TextIcons::EIconState::Prepared)
            entry.m_RestartRequested = true;
        break;
    }
    return true;
}
} // namespace ox
