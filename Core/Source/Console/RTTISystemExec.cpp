// "rtti": the class registry's object counts.

#include "CommandRegistration.h"
#include "Console/CommandClasses.h"
#include "RTTI/RttiSystem.h"

namespace ox
{
void CRTTISystemExec::logcreated()
{
    if (CRTTISystem* registry = CRTTISystem::Get())
        registry->LogCreatedInfo();
}

void CRTTISystemExec::loginstances()
{
    if (CRTTISystem* registry = CRTTISystem::Get())
        registry->LogInstancesInfo();
}

OX_RTTI_IMPLEMENT(CRTTISystemExec, "CRTTISystemExec", console::kCommandClassFlags)

bool CRTTISystemExec::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using console::AddCommand;
    type->SetAliasName("rtti");
    AddCommand<void()>(type, "logcreated", &logcreated);
    AddCommand<void()>(type, "loginstances", &loginstances);
    return true;
}
} // namespace ox
