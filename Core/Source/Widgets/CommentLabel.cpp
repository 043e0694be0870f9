#include "Widgets/CommentLabel.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CCommentLabel, "CCommentLabel", 0)

bool CCommentLabel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCommentLabel;
    type->AddField(OX_RTTI_FIELD(type, C, m_DefaultFont, "", "Default Font")) << FieldFlags{CFF_HIDDEN};
    type->AddField(OX_RTTI_FIELD(type, C, m_DefaultColor, "", "Default Color")) << FieldFlags{CFF_HIDDEN};
    return true;
}

void CCommentLabel::OnLoad()
{
    CLabel::OnLoad();
    m_DefaultFont = GetFont();
    m_DefaultColor = GetColor();
}
} // namespace ox
