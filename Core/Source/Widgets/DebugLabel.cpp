#include "WidgetDeclare.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDebugLabel, "CDebugLabel", 0)

bool CDebugLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CDebugLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_Caption, "", "Caption"));
    widgets::AddFlagField(type, offsetof(C, m_BoolFields), "Translate text", TranslateTextFlag)
        << FieldFlags{CFF_HIDDEN};
    return true;
}
} // namespace ox
