// Minimal: to be completed by the action subsystem.

#include "Actions/DelayAction.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CDelayAction, "CDelayAction", 0)

bool CDelayAction::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Declared without a group.
    type->AddField(MakeListField(MakeFieldKey(type->GetName(), "", "Actions")) << FieldFlags{CFF_LIST});
    return true;
}
} // namespace ox
