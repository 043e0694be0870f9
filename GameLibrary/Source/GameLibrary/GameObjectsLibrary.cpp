#include "GameLibrary/GameObjectsLibrary.h"

#include "GameLibrary/DeviceCondition.h"
#include "GameLibrary/SwitcherOverlayButton.h"
#include "Utilities/Log.h"

namespace ox
{
namespace
{
std::weak_ptr<CGameObjectsLibrary>& Instance()
{
    static std::weak_ptr<CGameObjectsLibrary> instance;
    return instance;
}
} // namespace

CGameObjectsLibrary::CGameObjectsLibrary(IVell* core) : m_Core(core)
{
    OX_LOG_INFO("ox::GameObjectsLibrary::GameObjectsLibrary", 3, "Objects library created: %s",
                m_Name.c_str());
}

std::shared_ptr<CGameObjectsLibrary> CGameObjectsLibrary::GetInstance()
{
    return Instance().lock();
}

void GameObjectsLibrary(IVell* core, std::shared_ptr<IObjectLibrary>& library)
{
    library.reset();
    if (!Instance().expired())
        return;
    auto created = std::make_shared<CGameObjectsLibrary>(core);
    Instance() = created;
    // The class descriptions exist before the core builds its registry.
    CDeviceCondition::GetStaticTypeInfo();
    CSwitcherOverlayButton::GetStaticTypeInfo();
    library = created;
}
} // namespace ox
