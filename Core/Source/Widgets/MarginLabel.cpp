#include "RTTI/MemberHandle.h"
#include "WidgetDeclare.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CMarginLabel, "CMarginLabel", 0)

namespace
{
MemberHandle s_MarginHandle;
}

bool CMarginLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMarginLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_Caption, "", "Caption")) << FieldFlags{CFF_TEXT};
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Translate text", TranslateTextFlag)
        << FieldFlags{CFF_HIDDEN};
    s_MarginHandle.Assign(type->AddField(OX_RTTI_FIELD(type, C, m_Margin, "", "Margin")));
    return true;
}
} // namespace ox
