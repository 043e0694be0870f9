#include "Effects/EffectManager.h"

namespace ox
{
namespace
{
std::shared_ptr<CEffectManager>& Instance()
{
    static std::shared_ptr<CEffectManager> instance;
    return instance;
}
} // namespace

void CEffectManager::CreateInstance()
{
    if (!Instance())
        Instance() = std::make_shared<CEffectManager>();
}

std::shared_ptr<CEffectManager> CEffectManager::GetInstance()
{
    return Instance();
}

void CEffectManager::DestroyInstance()
{
    Instance().reset();
}
} // namespace ox
