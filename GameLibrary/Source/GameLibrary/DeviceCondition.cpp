#include "GameLibrary/DeviceCondition.h"

#include "Core/DeviceTypeInfo.h"
#include "Core/Vell.h"
#include "GameLibrary/GameObjectsLibrary.h"
#include "RTTI/ClassFieldImpl.h"

#include <algorithm>

namespace ox
{
OX_RTTI_IMPLEMENT(CDeviceCondition, "CDeviceCondition", 0)

bool CDeviceCondition::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(OX_RTTI_FIELD(type, CDeviceCondition, m_DeviceList, "", "Device List")
                   << FieldFlags{0x40});
    return true;
}

bool CDeviceCondition::CheckCondition() const
{
    if (m_DeviceList.empty())
        return false;
    const std::shared_ptr<CGameObjectsLibrary> library = CGameObjectsLibrary::GetInstance();
    auto* core = library ? dynamic_cast<CVell*>(library->GetCore()) : nullptr;
    const std::shared_ptr<IDeviceTypeInfo> device = core != nullptr ? core->GetCurrentDevice() : nullptr;
    return device &&
           std::find(m_DeviceList.begin(), m_DeviceList.end(), device->GetId()) != m_DeviceList.end();
}
} // namespace ox
