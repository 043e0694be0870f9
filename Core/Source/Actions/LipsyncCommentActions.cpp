// Minimal: to be completed by the comment actions and the lip-sync widget.

#include "Actions/LipsyncCommentActions.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CInvokeLipsyncCommentAction, "CInvokeLipsyncCommentAction", 0)
OX_RTTI_IMPLEMENT(CInvokeLipsyncMajorCommentAction, "CInvokeLipsyncMajorCommentAction", 0)

bool CInvokeLipsyncCommentAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CInvokeLipsyncMajorCommentAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CInvokeLipsyncCommentAction::PrepareLipData() {}

void CInvokeLipsyncMajorCommentAction::PrepareLipData() {}
} // namespace ox
