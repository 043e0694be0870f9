// Minimal: to be completed by the action subsystem.

#include "Actions/GroupAction.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CGroupAction, "CGroupAction", 0)

bool CGroupAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "Events", "Actions")) << FieldFlags{CFF_LIST});
    return true;
}
} // namespace ox
