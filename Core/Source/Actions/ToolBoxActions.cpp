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

bool CHideToolBoxAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CHideToolBoxAction, m_TargetToolBox, "", "Target ToolBox"));
    type->AddField(OX_RTTI_FIELD(type, CHideToolBoxAction, m_Instant, "", "Instant"));
    return true;
}
} // namespace ox
