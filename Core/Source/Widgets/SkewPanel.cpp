#include "Widgets/SkewPanel.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CSkewPanel, "CSkewPanel", 0)

bool CSkewPanel::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSkewPanel;
    type->AddField(
        rtti::MakeMemberField<float>(MakeFieldKey(type->GetName(), "Skew", "X"), offsetof(C, m_Skew)));
    type->AddField(rtti::MakeMemberField<float>(MakeFieldKey(type->GetName(), "Skew", "Y"),
                                                offsetof(C, m_Skew) + sizeof(float)));
    return true;
}
} // namespace ox
