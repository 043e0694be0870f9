#include "RTTI/ClassFieldImpl.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CLoadingLabel, "CLoadingLabel", 0)

bool CLoadingLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLoadingLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_TimeToChange, "", "Time to change"));
    type->AddField(OX_RTTI_FIELD(type, C, m_PrefixText, "", "Prefix text")) << FieldFlags{CFF_TEXT};
    type->AddField(OX_RTTI_FIELD(type, C, m_ProgressText, "", "Progress text")) << FieldFlags{CFF_TEXT};
    return true;
}

CLoadingLabel::CLoadingLabel()
{
    m_Caption = m_PrefixText;
}
} // namespace ox
