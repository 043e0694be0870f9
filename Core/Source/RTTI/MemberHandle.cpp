#include "RTTI/MemberHandle.h"

#include "RTTI/ClassField.h"

namespace ox
{
void MemberHandle::Assign(const std::shared_ptr<CClassField>& field)
{
    m_Field = field;
    m_Assigned = field != nullptr;
    m_Serial = field ? field->GetSerialNumber() : 0;
}

bool MemberHandle::Refers(const CClassField& field) const
{
    return m_Assigned && m_Serial == field.GetSerialNumber();
}
} // namespace ox
