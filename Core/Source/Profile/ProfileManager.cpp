#include "Profile/ProfileManager.h"

namespace ox
{
namespace
{
std::shared_ptr<CProfileManager>& Instance()
{
    static std::shared_ptr<CProfileManager> instance;
    return instance;
}
} // namespace

void CProfileManager::CreateInstance()
{
    if (!Instance())
        Instance() = std::make_shared<CProfileManager>();
}

std::shared_ptr<CProfileManager> CProfileManager::GetInstance()
{
    return Instance();
}

void CProfileManager::DestroyInstance()
{
    Instance().reset();
}
} // namespace ox
