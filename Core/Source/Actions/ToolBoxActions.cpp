#include "Actions/ToolBoxActions.h"

#include "RTTI/ClassFieldImpl.h"
#include "Widgets/ToolBox.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CShowToolBoxAction, "CShowToolBoxAction", 0)
OX_RTTI_IMPLEMENT(CHideToolBoxAction, "CHideToolBoxAction", 0)

bool CShowToolBoxAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CShowToolBoxAction, m_TargetToolBox, "", "Target ToolBox"));
    type->AddField(OX_RTTI_FIELD(type, CShowToolBoxAction, m_Instant, "", "Instant"));
    return true;
}

void CShowToolBoxAction::SetTarget(const std::shared_ptr<CToolBox>& box, bool instant)
{
    m_TargetToolBox = reference_ptr<CToolBox>(box);
    m_Instant = instant;
}

bool CShowToolBoxAction::DoFireAction()
{
    const std::shared_ptr<CToolBox> box = m_TargetToolBox.lock();
    if (!box)
        return false;
    box->Show(m_Instant, false);
    return true;
}

bool CHideToolBoxAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CHideToolBoxAction, m_TargetToolBox, "", "Target ToolBox"));
    type->AddField(OX_RTTI_FIELD(type, CHideToolBoxAction, m_Instant, "", "Instant"));
    return true;
}

void CHideToolBoxAction::SetTarget(const std::shared_ptr<CToolBox>& box, bool instant)
{
    m_TargetToolBox = reference_ptr<CToolBox>(box);
    m_Instant = instant;
}

bool CHideToolBoxAction::DoFireAction()
{
    const std::shared_ptr<CToolBox> box = m_TargetToolBox.lock();
    if (!box)
        return false;
    if (m_Instant)
        box->HideInstantly();
    else if (box->GetShowRatio() > 0.0f)
        box->StartHiding();
    return true;
}
} // namespace ox
