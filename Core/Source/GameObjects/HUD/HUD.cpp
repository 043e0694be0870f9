// Minimal: to be completed by the game-object subsystem.

#include "GameObjects/HUD.h"

namespace ox
{
OX_RTTI_IMPLEMENT(CHUD, "CHUD", 0)

namespace
{
std::weak_ptr<CHUD> s_CurrentHUD;
} // namespace

bool CHUD::DeclareTypeInfo(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

std::shared_ptr<CHUD> CHUD::GetInstance()
{
    return s_CurrentHUD.lock();
}

void CHUD::OnEnterForeground()
{
    ++m_ForegroundCount;
}

void CHUD::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CPanel::Initialize(hierarchy);
    s_CurrentHUD = std::static_pointer_cast<CHUD>(GetSelf());
}

void CHUD::OnLoad()
{
    CPanel::OnLoad();
    s_CurrentHUD = std::static_pointer_cast<CHUD>(GetSelf());
}

void CHUD::Deinitialize(uint32_t reason)
{
    if (s_CurrentHUD.lock().get() == this)
        s_CurrentHUD.reset();
    CPanel::Deinitialize(reason);
}
} // namespace ox
