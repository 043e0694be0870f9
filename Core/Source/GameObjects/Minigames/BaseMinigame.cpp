#include "GameObjects/BaseMinigame.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CBaseMinigame, "CBaseMinigame", 0)

bool CBaseMinigame::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace ox
