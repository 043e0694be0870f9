// Minimal: to be completed by the achievement subsystem.

#include "GameObjects/ServiceNotificationPositionPair.h"

#include "RTTI/ClassFieldImpl.h"

namespace ox
{
// A data class: an entry of a list, never placed on its own.
OX_RTTI_IMPLEMENT(CServiceNotificationPositionPair, "CServiceNotificationPositionPair", 0x8)

namespace
{
// Both values are chosen from a list in the editor.
constexpr uint32_t kChosenFromList = 0x40;
} // namespace

bool CServiceNotificationPositionPair::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CServiceNotificationPositionPair;
    type->AddField(OX_RTTI_FIELD(type, C, m_Service, "", "Service")) << FieldFlags{kChosenFromList};
    type->AddField(OX_RTTI_FIELD(type, C, m_Position, "", "Position")) << FieldFlags{kChosenFromList};
    return true;
}
} // namespace ox
