#include "WidgetDeclare.h"
#include "Widgets/Faders.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CThunderFader, "CThunderFader", 0)

bool CThunderFader::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CThunderFader;
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Active", ActiveFlag);
    type->AddField(OX_RTTI_FIELD(type, C, m_MinFade, "", "Min Fade"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxFade, "", "Max Fade"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinTimeDown, "", "Min Time Down"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxTimeDown, "", "Max Time Down"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinTimeUp, "", "Min Time Up"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxTimeUp, "", "Max Time Up"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MinTransitionTime, "", "Min Transition Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_MaxTransitionTime, "", "Max Transition Time"));
    type->AddField(OX_RTTI_FIELD(type, C, m_ChanceToRepeat, "", "Chance to Repeat"));
    return true;
}

CThunderFader::CThunderFader()
{
    m_BoolFields |= ActiveFlag;
}
} // namespace ox
