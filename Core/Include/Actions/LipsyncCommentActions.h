#pragma once

// The comment actions whose remark a lip-sync object speaks. When a
// hierarchy is built they let that object prepare the lip data of their line.
//
// Minimal: holds only what the object model calls; the comment actions and
// the lip-sync widget complete them (until then there is nothing to prepare).

#include "Actions/ActionLogic.h"
#include "HierarchyAndObjects/BuildRoles.h"

namespace ox
{
class CInvokeLipsyncCommentAction : public CActionLogic, public ILipsyncActionRole
{
    OX_RTTI_CLASS(CInvokeLipsyncCommentAction, CActionLogic)
public:
    void PrepareLipData() override;
};

class CInvokeLipsyncMajorCommentAction : public CActionLogic, public ILipsyncActionRole
{
    OX_RTTI_CLASS(CInvokeLipsyncMajorCommentAction, CActionLogic)
public:
    void PrepareLipData() override;
};
} // namespace ox
