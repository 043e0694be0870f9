#include "WidgetDeclare.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CContextLabel, "CContextLabel", 0)

bool CContextLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CContextLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_Caption, "", "Caption")) << FieldFlags{CFF_TEXT};
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Translate text", TranslateTextFlag)
        << FieldFlags{CFF_HIDDEN};
    return true;
}
} // namespace ox
