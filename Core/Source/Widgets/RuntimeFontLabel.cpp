#include "RTTI/ClassFieldImpl.h"
#include "Widgets/SimpleLabels.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CRuntimeFontLabel, "CRuntimeFontLabel", 0)

bool CRuntimeFontLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CRuntimeFontLabel, m_Caption, "", "Caption")) << FieldFlags{CFF_TEXT};
    return true;
}
} // namespace ox
