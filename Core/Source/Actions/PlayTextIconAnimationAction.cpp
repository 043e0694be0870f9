#include "Actions/PlayTextIconAnimationAction.h"

#include "ProjectObjects/TextIcons.h"
#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CPlayTextIconAnimationAction, "CPlayTextIconAnimationAction", 0)

bool CPlayTextIconAnimationAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The editor offers the project's icons as a list of choices.
    type->AddField(OX_RTTI_FIELD(type, CPlayTextIconAnimationAction, m_Icon, "", "Icon")) << FieldFlags{0x40};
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
    if (CProject_TextIcons* registry = CProject_TextIcons::FindRegistry(*icon))
        registry->RestartIconAnimation(*icon);
    return true;
}
} // namespace ox
