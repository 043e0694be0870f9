#pragma once

// The head-up display panel. Minimal: the one current HUD and its reaction to
// the application's return from the background; the game-object subsystem
// completes it.

#include "Widgets/Panel.h"

namespace ox
{
class CHUD : public CPanel
{
    OX_RTTI_CLASS(CHUD, CPanel)
public:
    // The HUD loaded or initialised last and still alive; empty when none.
    static std::shared_ptr<CHUD> GetInstance();

    // The application came back from the background.
    virtual void OnEnterForeground();
    int GetForegroundCount() const { return m_ForegroundCount; }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Deinitialize(uint32_t reason) override;
    void OnLoad() override;

private:
    int m_ForegroundCount = 0;
};
} // namespace ox
