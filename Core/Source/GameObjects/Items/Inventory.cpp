#include "GameObjects/Inventory.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CInventory, "CInventory", 0)

namespace
{
std::weak_ptr<CInventory> s_Instance;
} // namespace

bool CInventory::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CInventory> CInventory::GetInstance()
{
    return s_Instance.lock();
}

void CInventory::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    s_Instance = std::static_pointer_cast<CInventory>(GetSelf());
}

void CInventory::Deinitialize(uint32_t reason)
{
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    CWidget::Deinitialize(reason);
}
} // namespace ox
