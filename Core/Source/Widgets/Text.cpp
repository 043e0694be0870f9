#include "Widgets/Text.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CText, "CText", 0)

bool CText::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CText, m_ParagraphSpacing, "", "Paragraph Spacing"));
    return true;
}
} // namespace ox
